/*
 * Edits one citation through a CitationSheetModel, with no cancelling: changes are written as they
 * are made. Topic boxes and the chosen source go to the model at once, while the page reference
 * and the notes are written by endEditing(), when a field is left, before other references are
 * shown and on closing. After model changes the labels are read back from the model, and
 * showStored() brings in values changed from outside. The citation may be null or deleted, so it
 * is asked for again at each use.
 */
#include "sources/ui/SourceReferenceDialog.h"

#include "sources/ui/ReviewSourceReferences.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/NotesTextEdit.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
QString LH(const char* key)
{
    return LocalizedHelpString(QString::fromLatin1(key));
}
}

SourceReferenceDialog::SourceReferenceDialog(Kind kind, FTSourceRel* citation, QWidget* parent)
    : QDialog(parent)
    , m_model(kind, citation)
{
    const CitationSheetModel::KindData& data = CitationSheetModel::kindData(kind);
    setObjectName(QString::fromLatin1(data.windowName));
    setWindowTitle(citation
            ? citation->nameForSourceRefDialog([](const QString& name) { return BidiText::shownName(name); })
            : L("SourceRelDialogTitle"));

    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(m_model.heading());
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setWordWrap(true);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);

    auto* sourceRow = new QHBoxLayout;
    m_sourceLabel = SourcesWindowHelpers::makeSourceLabel(QStringLiteral("sourceDescription"));
    sourceRow->addWidget(m_sourceLabel, 1);
    m_selectASourceButton = new SelectASourceButton;
    m_selectASourceButton->setText(L("ChangeCitedSource"));
    m_selectASourceButton->setToolTip(L("ChangeCitedSourceTip"));
    m_selectASourceButton->setMoc(citation ? citation->moc() : nullptr);
    // The raw pointer overload leaves ownership alone; through the unique_ptr overload the button
    // would delete this dialog.
    m_selectASourceButton->setDelegate(static_cast<SelectASourceDelegate*>(this));
    sourceRow->addWidget(m_selectASourceButton, 0, Qt::AlignTop);
    layout->addLayout(sourceRow);

    auto* form = new QFormLayout;
    auto* pageRow = new QHBoxLayout;
    m_pageRefField = new QLineEdit;
    m_pageRefField->setObjectName(QStringLiteral("pageRefField"));
    m_pageRefField->setText(citation ? citation->reference() : QString());
    // Emitted on Return and when the field loses the focus, not at each key. A repeated call is
    // harmless, as endEditing() writes only a text that differs.
    connect(m_pageRefField, &QLineEdit::editingFinished, this, [this] { endEditing(); });
    pageRow->addWidget(m_pageRefField, 1);
    m_samePageRefBox = new QCheckBox(L("SamePageRefAsPrevious"));
    m_samePageRefBox->setObjectName(QStringLiteral("samePageRefAsPrevious"));
    // The boxes' states, however they changed: a click, the keyboard, or a screen reader's toggle.
    connect(m_samePageRefBox, &QCheckBox::toggled, this, [this](bool on) { useSamePageRefAsPrevious(on); });
    pageRow->addWidget(m_samePageRefBox);
    form->addRow(L("CitationPageRefLabel"), pageRow);

    auto* topicRow = new QHBoxLayout;
    const QStringList words = m_model.topicWords();
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(words[i]);
        box->setObjectName(QStringLiteral("topic%1").arg(i));
        // Checked before toggled is connected, so that showing the stored flag does not write it
        // back to the model.
        box->setChecked(m_model.topicFlag(i));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { changeTopic(i, on); });
        m_topicBoxes[size_t(i)] = box;
        topicRow->addWidget(box);
    }
    topicRow->addStretch();
    form->addRow(L("CitationTopicLabel"), topicRow);
    m_topicLabel = new QLabel;
    m_topicLabel->setObjectName(QStringLiteral("topic"));
    m_topicLabel->setWordWrap(true);
    form->addRow(QString(), m_topicLabel);

    m_notes = new NotesTextEdit;
    // Its label says "Notes", as one of the topics' boxes does.
    m_notes->setAccessibleName(L("CitationNotesSaid"));
    m_notes->setObjectName(QStringLiteral("notesTextView"));
    m_notes->setValue(citation ? citation->notes() : QString());
    // Set after the first setValue(), so filling the view cannot reach it. The citation is looked
    // up at each commit, and a deleted citation or an unchanged text gets no write.
    m_notes->commit = [this](const QString& text) {
        if (FTSourceRel* c = m_model.sourceRel(); c && !m_model.isDeleted() && c->notes() != text)
            c->setNotes(text);
    };
    form->addRow(L("CitationNotesLabel"), m_notes);
    layout->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeHelpButton(
        QString::fromLatin1(data.helpAction), [this] { helpForSourceReference(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deleteSourceReference"),
        L("DeleteCitationButton"), [this] { deleteSourceReference(); }, QStringLiteral("edit-delete")));
    QPushButton* others = SourcesWindowHelpers::makeButton(QStringLiteral("displayOtherReferences"),
        L("DisplayOtherReferencesButton"), [this] { displayOtherReferences(); });
    others->setToolTip(L("DisplayOtherReferencesTip"));
    buttons->addWidget(others);
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    showSource();
    showTopic();
    resize(560, 400);
    // Sizes are remembered per kind of sheet; one that is not wider than kMinRememberedWidth is
    // ignored and 560 by 400 stays.
    if (const QSize remembered = CitationSheetModel::prevSize(kind); remembered.width() > kMinRememberedWidth)
        resize(remembered);
}

SourceReferenceDialog::~SourceReferenceDialog() = default;

QString SourceReferenceDialog::heading() const
{
    return m_heading->text();
}

void SourceReferenceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Typing goes straight to the page reference whenever the sheet is shown.
    m_pageRefField->setFocus();
}

const void* SourceReferenceDialog::storedValuesContext() const
{
    const FTSourceRel* citation = m_model.sourceRel();
    return citation ? citation->moc() : nullptr;
}

void SourceReferenceDialog::showStored()
{
    // The model must be reread first, as the checks and values below come from it.
    m_model.reread();
    FTSourceRel* citation = m_model.sourceRel();
    if (!citation || m_model.isDeleted()) {
        // Marks the sheet as closed before it ends, so that close() will not run endEditing() for
        // a citation that is gone. The size is not passed to the model on this path.
        m_closing = true;
        done(0);
        return;
    }
    // setText() moves the cursor to the end, so an unchanged field is left alone. It does not emit
    // editingFinished, so nothing is written back from here.
    if (m_pageRefField->text() != citation->reference())
        m_pageRefField->setText(citation->reference());
    m_notes->setValue(citation->notes());
    showSource();
    showTopic();
}

void SourceReferenceDialog::showSource()
{
    const FTSource* source = m_model.source();
    m_sourceLabel->setText(source ? source->shortDescriptionWithNumericId() : QString());
}

void SourceReferenceDialog::showTopic()
{
    const FTSourceRel* citation = m_model.sourceRel();
    m_topicLabel->setText(citation && !m_model.isDeleted() ? citation->itemDescribed() : QString());
}

// The label is read back from the model instead of from `source`, and so shows what the model now
// holds.
void SourceReferenceDialog::addReference(FTSource* source)
{
    m_model.addReference(source);
    showSource();
}

// `box` is 0 to 2, in the order of the model's topic words. The method serves both the box's
// toggled signal and a direct call. After a click the box already equals `on`; for a direct
// changeTopic(1, true) with box 1 unchecked, the box is checked here with its signals blocked, or
// toggled would call this method again and set the flag twice.
void SourceReferenceDialog::changeTopic(int box, bool on)
{
    if (QCheckBox* check = m_topicBoxes.at(size_t(box)); check->isChecked() != on) {
        const QSignalBlocker quiet(check);
        check->setChecked(on);
    }
    m_model.setTopicFlag(box, on);
    showTopic();
}

// Works for a click and for a direct call, as changeTopic() does.
void SourceReferenceDialog::useSamePageRefAsPrevious(bool on)
{
    if (m_samePageRefBox->isChecked() != on) {
        const QSignalBlocker quiet(m_samePageRefBox);
        m_samePageRefBox->setChecked(on);
    }
    m_model.useSamePageRefAsPrevious(on);
    // The field has to follow the citation. Should the reference go from "12" to "40" while the
    // field still says "12", the next endEditing() would see a difference and store "12" again.
    if (const FTSourceRel* citation = m_model.sourceRel())
        m_pageRefField->setText(citation->reference());
}

void SourceReferenceDialog::deleteSourceReference()
{
    m_model.deleteSourceReference();
    // close() still calls endEditing(), which writes nothing once the model reports the citation
    // as deleted.
    close();
}

void SourceReferenceDialog::displayOtherReferences()
{
    // Stores what is still being typed before the other window opens on the same source. Without a
    // citation, its moc or a source, no window opens.
    endEditing();
    const FTSourceRel* citation = m_model.sourceRel();
    FTMoc* moc = citation ? citation->moc() : nullptr;
    if (moc && m_model.source())
        ReviewSourceReferences::run(moc, nullptr, m_model.source(), this);
}

void SourceReferenceDialog::helpForSourceReference()
{
    Prompts::current().chooseWithTitle(
        LH("helpForActiveSourceTitle"), LH("helpForActiveSourceHeading"), LH("helpForActiveSource"), { L("Close") });
}

// Writes the pending texts to the citation and can be called at any time: a null or deleted
// citation is left alone, and an equal page reference is not set again. The notes have an
// endEditing() and a commit callback of their own.
void SourceReferenceDialog::endEditing()
{
    FTSourceRel* citation = m_model.sourceRel();
    if (!citation || m_model.isDeleted())
        return;
    if (const QString typed = m_pageRefField->text(); typed != citation->reference())
        citation->setReference(typed);
    m_notes->endEditing();
}

void SourceReferenceDialog::close()
{
    if (m_closing)
        return;
    // Set before the rest, so that a second close() arriving meanwhile returns at once.
    m_closing = true;
    endEditing();
    // The size is taken while the sheet is still open; the constructor asks for the one remembered
    // for its kind.
    m_model.close(size());
    done(0);
}

// Escape and the window's close button come here, and go through close() so that typed text is
// stored and not dropped.
void SourceReferenceDialog::reject()
{
    close();
}
