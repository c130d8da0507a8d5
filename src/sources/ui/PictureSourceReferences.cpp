/*
 * Lists the citations of one picture in a table, where the user can cite a further source or edit
 * a cited one. The constructor fills the table once from the picture; after that addReference adds
 * a row for each new citation, and an observer takes out a citation about to be deleted elsewhere.
 * close() ends the edit in the table before the window may go, and leaves its size for the next
 * such window.
 */
#include "sources/ui/PictureSourceReferences.h"

#include "sources/CitationTableModel.h"
#include "sources/ui/CitationPanes.h"
#include "sources/ui/CitationTableView.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "shell/DisplayMsg.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the windows of this kind while the program runs. It starts as -1 by -1, and the
// constructor takes it up only when its width is above kMinRememberedWidth.
QSize g_prevSize;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QSize PictureSourceReferences::prevSize()
{
    return g_prevSize;
}

void PictureSourceReferences::setPrevSize(const QSize& size)
{
    g_prevSize = size;
}

// A null picture is allowed: the heading then gets an empty name, the table stays empty and
// addReference does nothing.
PictureSourceReferences::PictureSourceReferences(FTPicture* picture, QWidget* parent)
    : QDialog(parent)
    , m_picture(picture)
    , m_moc(picture ? picture->moc() : nullptr)
{
    setObjectName(QStringLiteral("PictureSourceReferences"));
    setWindowTitle(L("PictureCitationsTitle"));
    m_model = new CitationTableModel(
        { CitationTableModel::SourceId, CitationTableModel::SourceDescription, CitationTableModel::PageRef,
            CitationTableModel::Topic },
        this);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(L("PictureCitationsHeading").arg(picture ? picture->name() : QString()));
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    layout->addLayout(CitationPanes::makeHeadingRow(heading, [this] { refreshDisplay(); }, false));

    m_tv = new CitationTableView(m_model);
    m_tv->setObjectName(QStringLiteral("sourceRelsTableView"));
    // The heading stands over the table beside its buttons: a reader is told it of the table.
    m_tv->setAccessibleName(heading->text());
    // Widths are set through sectionOf, so they stay with their columns if the list given to the
    // model is put in another order.
    m_tv->horizontalHeader()->resizeSection(m_model->sectionOf(CitationTableModel::SourceId), 44);
    m_tv->horizontalHeader()->resizeSection(m_model->sectionOf(CitationTableModel::SourceDescription), 260);
    m_tv->horizontalHeader()->resizeSection(m_model->sectionOf(CitationTableModel::PageRef), 120);
    m_tv->editSource = [this] { editSource(); };
    layout->addWidget(m_tv, 1);

    auto* bottom = new QHBoxLayout;
    m_selectASourceButton
        = CitationPanes::makeCiteASourceButton(m_moc, static_cast<SelectASourceDelegate*>(this), L("CiteASourceTip"));
    bottom->addWidget(m_selectASourceButton);
    bottom->addStretch();
    bottom->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(bottom);
    SourcesWindowHelpers::usePanelColour(this);

    resize(640, 320);
    if (g_prevSize.width() > kMinRememberedWidth)
        resize(g_prevSize);
    loadSourceRels();
    // The list follows the picture's citations as a bound list would: one deleted in the picture's citation sheet
    // leaves it.
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("SourceRelToBeDeleted"), nullptr,
        [this](const Notification& n) {
            // Deletions in another open database are announced under the same name; the context
            // tells them apart. The citation has to leave the table now, before its record is gone
            // and the row would point at nothing.
            if (m_moc && n.context == m_moc)
                m_model->removeCitation(static_cast<const FTSourceRel*>(n.object));
        },
        this);
}

PictureSourceReferences::~PictureSourceReferences()
{
    // The observer captures this window, so it must not outlive it: a later deletion would call
    // into a destroyed object.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void PictureSourceReferences::loadSourceRels()
{
    m_model->setCitations(m_picture ? m_picture->sourceRels() : QList<FTSourceRel*>());
}

void PictureSourceReferences::addReference(FTSource* source)
{
    if (!m_picture || !source)
        return;
    // When the picture gives back no citation, the table is left as it is.
    if (FTSourceRel* citation = m_picture->addReferenceToSource(source)) {
        m_model->addCitation(citation);
        refreshDisplay();
    }
}

void PictureSourceReferences::editSource()
{
    CitationPanes::editSelectedSource(m_tv, m_moc, this, [this] { refreshDisplay(); });
}

// The setting is static in CitationTableModel, not kept by this window's model, while the refresh
// after it reaches this window's table alone.
void PictureSourceReferences::showAllFields()
{
    CitationTableModel::showSourceFields(true);
    refreshDisplay();
}

void PictureSourceReferences::showTitleOnly()
{
    CitationTableModel::showSourceFields(false);
    refreshDisplay();
}

void PictureSourceReferences::refreshDisplay()
{
    m_tv->refreshDisplay();
}

// When the table cannot end its edit the window stays open. m_closing is still false then, so the
// user can put the entry right and close again.
void PictureSourceReferences::close()
{
    if (m_closing)
        return;
    if (!m_tv->endEditing())
        return;
    m_closing = true;
    // Taken before done() hides the window, while this is still the size the user sees.
    g_prevSize = size();
    done(0);
}

// Escape and the title bar take the same way out, so an unfinished edit can hold the window open
// there too.
void PictureSourceReferences::reject()
{
    close();
}
