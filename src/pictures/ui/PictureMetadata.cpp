/*
 * Fills a tool window from one reading of a picture's file and can add the file's IPTC properties
 * to the picture's notes. The constructor makes the widgets first and then calls setURL, which
 * fills them from a single PictureMetadataReader and keeps its nodes in m_nodes.
 * insertMetadataIntoNotes works from those kept nodes and does not read the file again, so what it
 * adds belongs to the tree on screen. It signals before it reads the notes and again after it has
 * written them, so that another editor of the same notes can stay in step.
 */
#include "pictures/ui/PictureMetadata.h"

#include "pictures/ui/ThumbView.h"

#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTPicture.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Walks the nodes depth first, so rows keep the order of the lists; a null `parent` marks the top
// level, and a node without children ends the recursion.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<MetadataNode>& nodes)
{
    for (const MetadataNode& node : nodes) {
        // An item constructed with a parent item or a tree is inserted there and owned by it,
        // which is why nothing here deletes items and clear() is enough to free them.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.key);
        item->setText(1, node.val);
        item->setToolTip(1, node.val);
        addNodes(item, tree, node.children);
    }
}

QLabel* fieldLabel(const char* objectName)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}
}

PictureMetadata::PictureMetadata(FTPicture* picture, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("PictureMetadata"));
    // The window must be created with new, and a pointer kept to it has to cope with its deletion,
    // as a QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("PictureMetadataTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_thumbView = new ThumbView;
    m_thumbView->setFixedSize(PictureMetadataReader::kPreviewSize, PictureMetadataReader::kPreviewSize);
    top->addWidget(m_thumbView, 0, Qt::AlignTop);
    auto* form = new QFormLayout;
    m_filePath = fieldLabel("filePath");
    m_fileType = fieldLabel("fileType");
    m_fileSize = fieldLabel("fileSize");
    form->addRow(L("MetadataPath"), m_filePath);
    form->addRow(L("MetadataType"), m_fileType);
    form->addRow(L("MetadataSize"), m_fileSize);
    top->addLayout(form, 1);
    layout->addLayout(top);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("metadataTree"));
    m_tree->setAccessibleName(L("MetadataTreeSaid"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({ L("MetadataProperty"), L("MetadataValue") });
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setAlternatingRowColors(true);
    layout->addWidget(m_tree, 1);

    auto* buttons = new QHBoxLayout;
    m_appendIPTCButton = new QPushButton(themeIcon(QStringLiteral("list-add")), L("AppendIPTCToNotes"));
    m_appendIPTCButton->setObjectName(QStringLiteral("appendIPTCButton"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press this
    // one.
    m_appendIPTCButton->setAutoDefault(false);
    // Stays hidden until setURL has read a file that has IPTC properties.
    m_appendIPTCButton->hide();
    auto* close = new QPushButton(themeIcon(QStringLiteral("window-close")), L("Close"));
    close->setAutoDefault(false);
    buttons->addWidget(m_appendIPTCButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_appendIPTCButton, &QPushButton::clicked, this, &PictureMetadata::insertMetadataIntoNotes);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    resize(520, 560);
    // Has to come last, since setURL writes to the widgets made above. A null picture gives an
    // empty path, which still goes through the reader.
    setURL(UtilsPics::resolveAliasedPath(picture ? picture->filename() : QString()));
}

void PictureMetadata::setURL(const QString& path)
{
    // An empty and a null QString compare equal, so the isNull test is what lets the first call
    // through when the path is empty.
    if (!m_path.isNull() && path == m_path)
        return;
    m_path = path;
    const PictureMetadataReader reader(path);
    m_nodes = reader.tree();
    m_tree->clear();
    addNodes(nullptr, m_tree, m_nodes);
    m_tree->expandAll();
    m_appendIPTCButton->setVisible(reader.hasIptc());
    m_thumbView->setImage(reader.preview());
    m_filePath->setText(reader.filePath());
    m_fileType->setText(reader.fileType());
    m_fileSize->setText(reader.fileSize());
}

QString PictureMetadata::filePathText() const
{
    return m_filePath->text();
}
QString PictureMetadata::fileTypeText() const
{
    return m_fileType->text();
}
QString PictureMetadata::fileSizeText() const
{
    return m_fileSize->text();
}

void PictureMetadata::insertMetadataIntoNotes()
{
    if (!m_picture || m_picture->filename().isEmpty())
        return;
    // Must precede the call to notes() below: text still being typed elsewhere would otherwise be
    // missing from the string that setNotes writes back.
    Q_EMIT aboutToReadNotes();
    const bool doubleSpacing = Alerts::displayYesNoQuery(QString(), L("DoubleSpc"), L("SingleSpc"));
    const std::optional<QString> notes
        = PictureMetadataReader::notesWithIptc(m_nodes, m_picture->notes(), doubleSpacing);
    // An empty optional leaves the notes untouched, and notesChanged is not emitted.
    if (!notes) {
        DisplayAlert(AlertStyle::Warning, L("NoPicProps"));
        return;
    }
    m_picture->setNotes(*notes);
    Q_EMIT notesChanged();
}
