#pragma once

// The main table of a genre with a detail grid, described by its card's
// rows: the grid lies among them, after the first rows of the table.

#include "genre/detailgrid/DetailGenreEngine.h"
#include "genre/detailgrid/DetailGridCard.h"
#include "genre/detailgrid/DetailGridIds.h"
#include "genre/framework/engine/ContactIds.h"
#include "genre/framework/layout/LayoutInfomation.h"
#include "genre/framework/rows/RowTables.h"

#include <vector>

// The tables a detail genre's description points at, made from its rows;
// the genre keeps them as long as its description.
struct HrbDetailRowTables
{
    std::vector<st_HrbGenreField> fields;
    std::vector<st_CtrlWalk_Infomation> walk;
    QByteArray catalog;
};

// The genre's tables from the rows of a card whose grid (ids, keeping its
// rows as details says) follows the first before rows: the main table's
// fields, <T>_CTRL's fields and codes (the details' after the rows'), the
// walk (with its overrides) and the list columns; kept holds what the
// genre's description points at.
void HrbSetDetailRowTables(HrbGenreSpec &spec, HrbDetailRowTables &kept, std::span<const HrbCardRow> rows,
    std::size_t before, const HrbDetailGridIds &ids, const HrbDetailTableSpec &details,
    std::span<const st_CtrlWalk_Infomation> walkOverrides = {});

// The catalog's query (HrbDetailCatalogSql) over the genre's main table,
// kept with the tables: call after HrbSetDetailRowTables.
inline void HrbSetDetailCatalog(HrbGenreSpec &spec, HrbDetailRowTables &kept,
    const HrbDetailTableSpec &details, const QStringList &before = {QStringLiteral("*")},
    const QStringList &after = {})
{
    kept.catalog = HrbDetailCatalogSql(spec.tables.mainTable, details, before, after);
    spec.catalogSql = kept.catalog.constData();
}

// The card's layout from its rows' places (on a line of their own, or left
// and right on a shared one), in the rows' order with the grid's lines
// after the first before: each label labelWidth wide before its control (a
// memo five rows high), a contact group's lines, the grid under its label
// with 新規 and 削除 under it indented as the controls; ending in LI_END.
std::vector<st_Layout_Infomation> HrbDetailRowLayout(
    std::span<const HrbCardRow> rows, std::size_t before, int labelWidth, const HrbDetailGridIds &ids);

// A detail genre's card: its rows, the grid (ids, its label, its fields)
// after the first before of them, and the width of the labels.
struct HrbDetailCardSpec
{
    std::span<const HrbCardRow> rows;
    std::size_t before;
    HrbDetailGridIds ids;
    const char *gridLabel;
    std::span<const HrbDetailField> fields;
    int labelWidth;
};

// The card made of its rows and grid in that order, laid out from the rows'
// places.
class CHrbPlacedDetailCard final : public CHrbDetailGridCard
{
public:
    explicit CHrbPlacedDetailCard(const HrbDetailCardSpec &card)
        : CHrbDetailGridCard(101)
    {
        AddRows(card.rows.first(card.before));
        AddDetailGrid(card.ids, card.gridLabel, card.fields);
        AddRows(card.rows.subspan(card.before));
        FinishCard(HrbDetailRowLayout(card.rows, card.before, card.labelWidth, card.ids).data());
        UpdateRowButtons(false);
    }
};
