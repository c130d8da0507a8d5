/*
 * Lists the sources of another database in a dialog and copies the selected ones into the target
 * database. A change of database in the chooser refills and sorts the list model, the table shows
 * that model, and the table's selection is what goes to SourceCloner. The copying and the report
 * of its result are both left to the cloner. However the dialog is dismissed, done() closes the
 * other database.
 */
#include "sources/ui/CloneSources.h"

#include "sources/SourceListModel.h"
#include "sources/ui/OtherDatabaseChooser.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "platform/AlertStyle.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

CloneSources::CloneSources(FTMoc* targetMoc, QWidget* parent)
    : QDialog(parent)
    , m_targetMoc(targetMoc)
{
    setObjectName(QStringLiteral("CloneSources"));
    setWindowTitle(L("CloneSourcesTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(L("CloneSourcesInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);

    m_chooser = new OtherDatabaseChooser(targetMoc);
    layout->addWidget(m_chooser);

    m_sources = new SourceListModel(nullptr, this);
    m_tv = SourcesWindowHelpers::makeListTable(QStringLiteral("tv"), m_sources, true, kFontSize);
    m_tv->setAccessibleName(L("MergeSourcesOtherSaid"));
    m_sources->setFont(m_tv->font());
    QHeaderView* header = m_tv->horizontalHeader();
    header->resizeSection(SourceListModel::NumberColumn, 60);
    header->resizeSection(SourceListModel::TypeColumn, 130);
    header->resizeSection(SourceListModel::ShortTitleColumn, 120);
    header->resizeSection(SourceListModel::AuthorColumn, 120);
    header->resizeSection(SourceListModel::CitationsColumn, 80);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SourceListModel::TitleColumn, QHeaderView::Stretch);
    layout->addWidget(m_tv, 1);
    // One handler serves each change of database: the model is pointed at the new one first,
    // because the sort by number has to work on its rows.
    connect(m_chooser, &OtherDatabaseChooser::databaseChanged, this, [this](FTMoc* other) {
        m_sources->setMoc(other);
        m_sources->sortByNumber();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("cloneSelectedSources"), L("CloneSelectedSources"), [this] { cloneSelectedSources(); },
        QStringLiteral("edit-copy")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(820, 520);
}

CloneSources::~CloneSources()
{
    // The model and the chooser are children of the dialog and are destroyed after this body, so
    // the model lets go of the other database while both still exist.
    m_sources->setMoc(nullptr);
}

FTMoc* CloneSources::sourceMoc() const
{
    return m_chooser->otherMoc();
}

QList<FTSource*> CloneSources::selectedSources() const
{
    return SourcesWindowHelpers::selectedSources(m_tv, m_sources);
}

SourceCloner::Result CloneSources::cloneSelectedSources()
{
    const QList<FTSource*> selected = selectedSources();
    // Without a selection the cloner is not even created, and the caller gets a
    // default-constructed result.
    if (selected.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectSources"));
        return {};
    }
    SourceCloner cloner(m_targetMoc);
    const SourceCloner::Result result = cloner.cloneSources(selected);
    SourceCloner::tell(*m_targetMoc, result);
    return result;
}

void CloneSources::close()
{
    // QWidget::close is not virtual and is hidden by this one, which ends the dialog with 0, the
    // value of QDialog::Rejected. Escape arrives at done() as well, through QDialog::reject.
    done(0);
}

void CloneSources::done(int result)
{
    // The other database is let go of as the window closes, so that it may be opened again at once.
    m_chooser->closeDatabase();
    QDialog::done(result);
}
