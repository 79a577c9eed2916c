#pragma once

// Whether this build runs under AddressSanitizer (scripts/sanitize), for the
// few tests whose premise its runtime cannot keep; each says why it skips.
namespace hrb::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace hrb::test
