/*
 * Shows two sources in matching columns of editors and merges the first into the second. buildSide
 * makes the editors; a finished edit goes through writeField into the source itself, and
 * setTextColours then compares the pair again and repaints both columns, the list of differences
 * and the citation counts. The work of merging is done by m_pair; merge() here writes back pending
 * edits before it and brings the editors and the sources list up to date after it. Leaving by
 * merge, the close button or reject ends in close(), which writes pending edits, saves and ends
 * the dialog.
 */
#include "sources/ui/MergeTwoSources.h"

#include "sources/SourceListModel.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/NotesTextEdit.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/Localizer.h"

#include <QFormLayout>
#include <QGroupBox>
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

// The label of each shown field, in SourcePairMerge::shownFields() order.
const char* const kLabels[] = { "SourceLabelType", "SourceLabelTitle", "SourceLabelShortTitle", "SourceLabelAuthor",
    "SourceLabelPublisher", "SourceLabelDate", "SourceLabelLocation", "SourceLabelUserId", "CitationNotesLabel" };

// Changes a copy of the field's own palette, so that its other colours stay as they were.
void paintText(QWidget* field, const QColor& colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}
}

// A list of fewer than two sources gives null for the one that is not there, and that side is then
// built with empty, disabled fields.
MergeTwoSources::MergeTwoSources(FTMoc* moc, const QList<FTSource*>& sources, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_pair(sources.value(0), sources.value(1))
{
    setObjectName(QStringLiteral("MergeTwoSources"));
    setWindowTitle(L("MergeTwoSourcesTitle"));
    // Set before the sides are built, because buildSide reads the source from m_sides.
    m_sides[0].source = m_pair.source1();
    m_sides[1].source = m_pair.source2();

    auto* layout = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    sides->addWidget(buildSide(1, L("MergeTwoSourcesFirst")), 1);
    sides->addWidget(buildSide(2, L("MergeTwoSourcesSecond")), 1);
    layout->addLayout(sides, 1);

    m_differences = new QLabel;
    m_differences->setObjectName(QStringLiteral("differences"));
    m_differences->setWordWrap(true);
    m_differences->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_differences);

    auto* buttons = new QHBoxLayout;
    m_mergeButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("mergeButton"), m_pair.mergeButtonTitle(), [this] { merge(); }, QStringLiteral("go-next"));
    buttons->addWidget(m_mergeButton);
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(880, 500);
    // Comes last, since it writes to m_differences and to both count labels, which must exist by
    // then.
    setTextColours();
}

MergeTwoSources::~MergeTwoSources() = default;

// `side` counts from 1 and the array from 0: side 2 is m_sides[1]. The editors are kept in that
// Side, where field(), showSource() and endEditing() find them again by key.
QWidget* MergeTwoSources::buildSide(int side, const QString& heading)
{
    Side& s = m_sides[side - 1];
    const QString number = s.source ? QString::number(s.source->numericId()) : QString();
    auto* box = new QGroupBox(QStringLiteral("%1: %2 %3").arg(heading, L("Source"), number));
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const QStringList& keys = SourcePairMerge::shownFields();
    // The index ties each key to its label in kLabels, so the two lists must keep the same order,
    // and a key added to shownFields() needs a label here, or the read runs past the array.
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        const QString value = s.source ? s.source->valueForKey(key).toString() : QString();
        QWidget* field = nullptr;
        if (key == QLatin1String("notes")) {
            s.notes = new NotesTextEdit;
            s.notes->setValue(value);
            s.notes->commit = [this, side, key](const QString& text) { writeField(side, key, text); };
            field = s.notes;
        } else {
            auto* line = new QLineEdit(value);
            // A text longer than the line then shows its beginning rather than its end.
            line->setCursorPosition(0);
            // Side, key and line are captured by value, because the edit finishes long after this
            // loop has ended.
            connect(line, &QLineEdit::editingFinished, this,
                [this, side, key, line] { writeField(side, key, line->text()); });
            s.lines.insert(key, line);
            field = line;
        }
        // Key and side together name the widget: the title on side 2 is "title2".
        field->setObjectName(key + QString::number(side));
        field->setEnabled(s.source != nullptr);
        form->addRow(L(kLabels[i]), field);
    }
    QLabel* count = new QLabel;
    count->setObjectName(QStringLiteral("source%1Count").arg(side));
    form->addRow(QString(), count);
    (side == 1 ? m_source1Count : m_source2Count) = count;
    return box;
}

// Puts the source's values back into the editors, replacing what was typed there.
// QLineEdit::setText does not send editingFinished, so filling the lines does not come back
// through writeField.
void MergeTwoSources::showSource(int side)
{
    const Side& s = m_sides[side - 1];
    for (const QString& key : SourcePairMerge::shownFields()) {
        const QString value = s.source ? s.source->valueForKey(key).toString() : QString();
        if (key == QLatin1String("notes")) {
            if (s.notes)
                s.notes->setValue(value);
        } else if (QLineEdit* line = s.lines.value(key)) {
            line->setText(value);
            line->setCursorPosition(0);
        }
    }
}

QString MergeTwoSources::differences() const
{
    return m_differences->text();
}

QWidget* MergeTwoSources::field(int side, const QString& key) const
{
    const Side& s = m_sides[side - 1];
    if (key == QLatin1String("notes"))
        return s.notes;
    return s.lines.value(key);
}

QColor MergeTwoSources::textColour(const QString& key) const
{
    return m_colours.value(key, QColor(Qt::black));
}

// Leaving a field unchanged writes nothing, because its text equals the value held; a field
// without a value compares as empty text, so an empty line does not touch it either. A missing or
// deleted source is passed over.
void MergeTwoSources::writeField(int side, const QString& key, const QString& text)
{
    FTSource* source = m_sides[side - 1].source;
    if (!source || source->isDeleted() || source->valueForKey(key).toString() == text)
        return;
    // A field emptied holds no value, as in the sources editor.
    source->setValueForKey(key, text.isEmpty() ? QVariant() : QVariant(text));
    setTextColours();
}

// Both sides are painted for each key, since an edit on one side can make or end a difference on
// the other.
void MergeTwoSources::setTextColours()
{
    const QStringList different = m_pair.differentFields();
    for (const QString& key : SourcePairMerge::shownFields()) {
        const QColor colour = different.contains(key) ? QColor(Qt::red) : QColor(Qt::black);
        m_colours.insert(key, colour);
        for (int side = 1; side <= 2; ++side)
            if (QWidget* f = field(side, key))
                paintText(f, colour);
    }
    m_differences->setText(m_pair.differences());
    m_source1Count->setText(SourcePairMerge::citationCount(m_pair.source1()));
    m_source2Count->setText(SourcePairMerge::citationCount(m_pair.source2()));
}

// A line still being edited may not have sent editingFinished, so the texts are read from the
// lines directly; writeField drops those that have not changed.
void MergeTwoSources::endEditing()
{
    for (int side = 1; side <= 2; ++side) {
        const Side& s = m_sides[side - 1];
        for (auto it = s.lines.begin(); it != s.lines.end(); ++it)
            writeField(side, it.key(), it.value()->text());
        if (s.notes)
            s.notes->endEditing();
    }
}

// Edits are written first, so that the pair merges what the fields show. After that a cancelled
// merge leaves the sheet open, and the other outcomes go on to close().
void MergeTwoSources::merge()
{
    endEditing();
    FTSource* first = m_pair.source1();
    const SourcePairMerge::Outcome outcome = m_pair.merge();
    // Cancelled at the question about the texts both hold: nothing changed, and the user may edit them here first.
    if (outcome.cancelled)
        return;
    // The second source's fields took texts: what the sheet still shows of them is no edit to write back on closing.
    showSource(2);
    if (outcome.deleted) {
        // close() calls endEditing() once more, and side 1's lines still show the deleted source's
        // texts. With no source here writeField returns at once.
        m_sides[0].source = nullptr;
        if (m_sourcesArrayController) {
            m_sourcesArrayController->removeDeletedSources();
            m_sourcesArrayController->sourcesEdited({ m_pair.source2() });
        }
    } else if (m_sourcesArrayController && first) {
        m_sourcesArrayController->sourcesEdited({ first, m_pair.source2() });
    }
    close();
}

void MergeTwoSources::close()
{
    if (m_closing)
        return;
    // Set before the edits are ended, so that a close() called again from within the steps below
    // returns straight away.
    m_closing = true;
    endEditing();
    // Saved after endEditing(), so that the last text typed is part of what is saved.
    if (m_moc)
        m_moc->saveMoc();
    done(0);
}

// Escape and the title bar's close button come here through QDialog, and so also write the edits
// and save.
void MergeTwoSources::reject()
{
    close();
}
