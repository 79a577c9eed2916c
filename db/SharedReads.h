#pragma once

class CHrbDaoRecordSet;

namespace hrb::db {

// While a hrb::ReadBatch lives: one record set, opened on path with password,
// that the batch's readers borrow (CHrbDaoRecordSet(owner)) instead of each
// opening the data file again; closed when the batch ends. Null outside a
// batch, or when the file cannot be opened (the reader then opens its own
// and meets the failure itself).
CHrbDaoRecordSet *sharedReadSet(const char *path, const char *password);

} // namespace hrb::db
