/*
 * Builds the About window from an icon, three text labels and a Close button, and runs it as a
 * modal dialog. Building is separate from running, so the window can be examined without waiting
 * for a user.
 */
#include "shell/ui/AboutBox.h"

#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WholeNoteWatch.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <memory>

QDialog* createAboutBox(QWidget* parent)
{
    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    WholeNoteWatch::setShowsNoDatabase(box);
    box->setWindowTitle(QStringLiteral("About Kinloom"));

    auto* icon = new QLabel(box);
    icon->setPixmap(themeIcon(QStringLiteral("help-about")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(box);
    name->setObjectName(QStringLiteral("name"));
    // The version set on the application wins; the one compiled in is used when none was set.
    name->setText(QStringLiteral("<b><big>Kinloom</big></b><br>Version %1")
                      .arg(QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(KINLOOM_VERSION)
                                                                            : QCoreApplication::applicationVersion()));
    auto* what = new QLabel(
        QStringLiteral("Kinloom keeps a family history: people, their relationships, events, sources and pictures, "
                       "with family and hierarchy diagrams, reports, GEDCOM import and export, and web pages."),
        box);
    what->setWordWrap(true);
    // Both calls report the libraries in use at run time, which may be newer than those the
    // program was built with.
    auto* licences = new QLabel(
        QStringLiteral("Built with Qt %1 (GNU LGPL 3), SQLite %2 (public domain), ICU (Unicode licence), "
                       "Hunspell (GNU LGPL 2.1) and Exiv2 (GNU GPL 2). The icons are those of the desktop's theme.")
            .arg(QString::fromLatin1(qVersion()), QString::fromLatin1(sqlite3_libversion())),
        box);
    licences->setObjectName(QStringLiteral("licences"));
    licences->setWordWrap(true);

    // This layout and the row have no parent yet. Each addLayout hands its layout to the outer
    // one, and the box owns the outermost, so all are deleted with the box.
    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addSpacing(6);
    texts->addWidget(what);
    texts->addSpacing(6);
    texts->addWidget(licences);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
    // Close has the reject role, so the button sends rejected; without this connection a click
    // would do nothing.
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    box->setFixedWidth(460);
    return box;
}

void showAboutBox()
{
    // A box with a parent would otherwise live as long as that window, one more for each time it
    // is shown. Deleting it here also takes it off the parent's list.
    std::unique_ptr<QDialog> box(createAboutBox(QApplication::activeWindow()));
    box->exec();
}
