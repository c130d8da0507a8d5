/*
 * Builds the parts shared by windows that list citations, and opens the sources editor from such a
 * list. The functions keep no state of their own; what happens later reaches the calling window
 * through the callbacks and the delegate it passes in.
 */
#include "sources/ui/CitationPanes.h"

#include "sources/CitationTableModel.h"
#include "sources/ui/CitationTableView.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "platform/AlertStyle.h"

#include "model/FTSourceRel.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

QHBoxLayout* CitationPanes::makeHeadingRow(QLabel* heading, std::function<void()> refresh, bool toolTips)
{
    auto* row = new QHBoxLayout;
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    row->addWidget(heading, 1);
    // The field choice is set through a static call and not on one table, so the caller's refresh
    // must follow it for its table to show the change.
    QPushButton* all = SourcesWindowHelpers::makeButton(QStringLiteral("AllFields"), L("AllFields"), [refresh] {
        CitationTableModel::showSourceFields(true);
        refresh();
    });
    QPushButton* title = SourcesWindowHelpers::makeButton(QStringLiteral("TitleOnly"), L("TitleOnly"), [refresh] {
        CitationTableModel::showSourceFields(false);
        refresh();
    });
    if (toolTips) {
        all->setToolTip(L("AllFieldsTip"));
        title->setToolTip(L("TitleOnlyTip"));
    }
    row->addWidget(all);
    row->addWidget(title);
    return row;
}

// The button is made without a parent: the caller must put it in a layout or give it one, which
// then owns it.
SelectASourceButton* CitationPanes::makeCiteASourceButton(
    FTMoc* moc, SelectASourceDelegate* delegate, const QString& toolTip)
{
    auto* button = new SelectASourceButton;
    button->setObjectName(QStringLiteral("selectASourceButton"));
    button->setText(L("CiteASource"));
    button->setIcon(QIcon());
    button->setToolTip(toolTip);
    button->setMoc(moc);
    button->setDelegate(delegate);
    return button;
}

void CitationPanes::editSelectedSource(
    CitationTableView* table, FTMoc* moc, QWidget* owner, std::function<void()> finished)
{
    // The open edit is ended before the selection is read; a refused edit stops here, with the
    // table's editor still open.
    if (!table->endEditing())
        return;
    FTSourceRel* citation = table->selectedCitation();
    if (!citation || !citation->source()) {
        DisplayAlert(AlertStyle::Warning, L("SelectSourceTryAgain"));
        return;
    }
    auto* editor = new SourcesAddModDel(moc, citation->source(), owner);
    editor->setWindowModality(Qt::WindowModal);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the callback is moved into the connection to outlive this call.
    // With the owner as context, it is dropped if the owner is destroyed first.
    QObject::connect(editor, &QDialog::finished, owner, [finished = std::move(finished)] { finished(); });
    editor->open();
}
