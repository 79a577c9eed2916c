// A genre whose records are numbers in memory: enough to see the entry
// points keep the record count and the current index in step.

#include "genre/framework/module/GenreModule.h"

#include <QList>
#include <QWidget>

namespace {

class FakeGenre final : public CHrbGenreModule
{
public:
    FakeGenre()
    {
        m_version = 100;
        m_pszName = "記録$/テスト";
        m_pszID = "FrameworkFake";
        m_pszCatalogSQL = "SELECT * FROM FAKE";
    }

    int Startup(QWidget *parent, QWidget **list, QWidget **card) override
    {
        *list = new QWidget(parent);
        *card = new QWidget(parent);
        return HRBGM_OK;
    }
    int Shutdown() override { return HRBGM_OK; }
    int ReloadList(int *count) override
    {
        *count = int(m_records.size());
        return HRBGM_OK;
    }
    int CommandNew() override { return HRBGM_OK; }
    int CommandWrite(int index) override
    {
        if (index == -1)
            m_records.append(0);
        return HRBGM_OK;
    }
    int CommandErase(int index) override
    {
        if (index < 0 || index >= m_records.size())
            return HRBGM_FAILED;
        m_records.removeAt(index);
        return HRBGM_OK;
    }
    int CommandSelect(int) override { return HRBGM_OK; }

private:
    QList<int> m_records {1, 2, 3, 4};
};

FakeGenre g_genre;

} // namespace
