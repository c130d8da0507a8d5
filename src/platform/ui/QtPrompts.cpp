#include "platform/ui/QtPrompts.h"

#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Mnemonics.h"
#include "platform/ui/ThemeIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>


namespace {
QWidget* parentWindow() { return QApplication::activeWindow(); }

// A message box grows as wide as its longest unbreakable run of text, and a path or a long name may be wider
// than the screen. Such a run (of more than 40 characters) gets invisible break opportunities after each path
// separator and every 40 characters; other texts, and rich texts, are shown as they are.
QString breakable(const QString& text)
{
    constexpr qsizetype kLongRun = 40;
    if (Qt::mightBeRichText(text))
        return text;
    const QChar zeroWidthSpace(0x200B);
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end - start <= kLongRun) {
            out += QStringView(text).sliced(start, end - start);
        } else {
            qsizetype run = 0;
            for (qsizetype i = start; i < end; ++i) {
                const QChar c = text[i];
                out += c;
                ++run;
                const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('|')
                    || c == QLatin1Char('_');
                if (i + 1 < end && !c.isHighSurrogate() && (run >= kLongRun || separator)) {
                    out += zeroWidthSpace;
                    run = 0;
                }
            }
        }
        start = end;
        while (start < text.size() && text[start].isSpace())
            out += text[start++];
    }
    return out;
}

// The desktop theme's picture for an alert of `style`, or for a question ("dialog-question"); none where the theme
// has no such icon, rather than a picture of another style's.
const char* iconName(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Warning:
        return "dialog-warning";
    case AlertStyle::Critical:
        return "dialog-error";
    case AlertStyle::Informational:
        break;
    }
    return "dialog-information";
}

void setThemeIcon(QMessageBox& box, const char* name)
{
    const QIcon icon = themeIcon(QString::fromLatin1(name));
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box)));
}

void applyPanelColour(QWidget* w)
{
    const QColor c = UserDefaults::standard().colorForKey(QStringLiteral("panelsBgColour"));
    if (!c.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Sees Escape reach the alert (from whichever of its buttons has the focus): the box itself answers it with its
// escape button, which for an alert of one button is that button, so the answer alone cannot tell.
class EscapeWatch : public QObject {
public:
    bool escaped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            escaped = true;
        return QObject::eventFilter(watched, event);
    }
};

// While an alert runs in an event loop of its own, the windows under it stay: a screen reader can still press
// the Close of a window that the alert blocks, and deleting that window would delete the code that asked, which
// goes on in that window once it has the answer (and the alert itself, where it is that window's child). Their
// deletion waits for the answer.
class WindowsKeptWhileAsking : public QObject {
public:
    explicit WindowsKeptWhileAsking(QWidget* alert)
        : m_alert(alert)
    {
        qApp->installEventFilter(this);
    }
    ~WindowsKeptWhileAsking() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QObject>& held : std::as_const(m_held))
            if (held)
                held->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete || !m_alert || !watched->isWidgetType())
            return false;
        // The window that asked is not known here (the alert is over the active one): every window waits.
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_alert || (!widget->isWindow() && !widget->isAncestorOf(m_alert)))
            return false;
        m_held << watched;
        return true;
    }

private:
    QPointer<QWidget> m_alert;
    QList<QPointer<QObject>> m_held;
};
}

int QtPrompts::runAlert(QDialog& box)
{
    EscapeWatch watch;
    box.installEventFilter(&watch);
    WindowsKeptWhileAsking kept(&box);
    const int result = box.exec();
    if (watch.escaped)
        noteEscapedAlert();
    return result;
}

void QtPrompts::message(const QString& text, const QString& info) { alert(AlertStyle::Informational, text, info); }


void QtPrompts::alert(AlertStyle style, const QString& text, const QString& info)
{
    // Windows live on the main thread; a worker (the GEDCOM import opening its new database) waits for the answer.
    if (!MainThread::isMainThread()) {
        MainThread::invokeAndWait([&] { alert(style, text, info); });
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kAlertTitle, breakable(text), QMessageBox::Ok, parentWindow());
    box.setInformativeText(breakable(info));
    setThemeIcon(box, iconName(style));
    applyPanelColour(&box);
    runAlert(box);
}

bool QtPrompts::messageWithSuppression(const QString& text, const QString& suppressText, bool suppressed)
{
    if (!MainThread::isMainThread()) {
        bool ticked = suppressed;
        MainThread::invokeAndWait([&] { ticked = messageWithSuppression(text, suppressText, suppressed); });
        return ticked;
    }
    QMessageBox box(QMessageBox::NoIcon, kAlertTitle, breakable(text), QMessageBox::Ok, parentWindow());
    setThemeIcon(box, iconName(AlertStyle::Informational));
    applyPanelColour(&box);
    auto* suppress = new QCheckBox(withLiteralAmpersands(suppressText));
    suppress->setChecked(suppressed);
    box.setCheckBox(suppress);
    runAlert(box);
    return suppress->isChecked();
}

void QtPrompts::messageAsSheet(QObject* window, const QString& text)
{
    alertAsSheet(window, AlertStyle::Informational, text);
}

void QtPrompts::alertAsSheet(QObject* window, AlertStyle style, const QString& text)
{
    auto* parent = qobject_cast<QWidget*>(window);
    auto* box = new QMessageBox(QMessageBox::NoIcon, kAlertTitle, breakable(text), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setThemeIcon(*box, iconName(style));
    applyPanelColour(box);
    box->open();
}

QDialog* QtPrompts::createShowMeWindow(const QString& windowTitle, const QString& text, QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName("ShowMe");
    dialog->setWindowTitle(windowTitle);
    applyPanelColour(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* view = new QPlainTextEdit(text, dialog);
    view->setObjectName("textView");
    view->setReadOnly(true);
    const QColor panel = UserDefaults::standard().colorForKey(QStringLiteral("panelsBgColour"));
    if (panel.isValid()) {
        QPalette p = view->palette();
        p.setColor(QPalette::Base, panel);
        view->setPalette(p);
    }
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->resize(560, 420);
    return dialog;
}

void QtPrompts::showMe(const QString& windowTitle, const QString& text)
{
    if (!MainThread::isMainThread()) {
        MainThread::invokeAndWait([&] { showMe(windowTitle, text); });
        return;
    }
    QPointer<QDialog> dialog(createShowMeWindow(windowTitle, text, parentWindow()));
    {
        WindowsKeptWhileAsking kept(dialog);
        dialog->exec();
    }
    delete dialog.data(); // gone already where its window was closed under it
}

int QtPrompts::choose(const QString& text, const QString& info, const QStringList& buttons)
{
    return chooseWithTitle(kAlertTitle, text, info, buttons);
}

int QtPrompts::chooseWithTitle(const QString& windowTitle, const QString& text, const QString& info,
                               const QStringList& buttons)
{
    return chooseWithEscape(windowTitle, text, info, buttons, -1);
}

int QtPrompts::chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
                                const QStringList& buttons, int escapeButton)
{
    return ask(windowTitle, text, info, buttons, escapeButton, 0);
}

int QtPrompts::chooseSafely(const QString& windowTitle, const QString& text, const QString& info,
                            const QStringList& buttons, int safeButton)
{
    return ask(windowTitle, text, info, buttons, safeButton, safeButton);
}

int QtPrompts::ask(const QString& windowTitle, const QString& text, const QString& info, const QStringList& buttons,
                   int escapeButton, int defaultButton)
{
    if (!MainThread::isMainThread()) {
        int answer = 0;
        MainThread::invokeAndWait(
            [&] { answer = ask(windowTitle, text, info, buttons, escapeButton, defaultButton); });
        return answer;
    }
    QMessageBox box(QMessageBox::NoIcon, windowTitle, breakable(text), QMessageBox::NoButton, parentWindow());
    box.setInformativeText(breakable(info));
    // A single button only acknowledges; a choice is a question (the warning sign would alarm over a plain one).
    setThemeIcon(box, buttons.size() > 1 ? "dialog-question" : iconName(AlertStyle::Informational));
    applyPanelColour(&box);
    QList<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i)
        made.append(box.addButton(withLiteralAmpersands(buttons[i]), i == 0 ? QMessageBox::AcceptRole
                                                                             : QMessageBox::RejectRole));
    if (!made.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(made.value(defaultButton, made.first())));
    // Every question has an Escape answer: the one named, else the last button (its Cancel, or the choice that
    // changes least). The message box finds one by itself only where a single button rejects.
    const int escape = escapeButton >= 0 && escapeButton < made.size() ? escapeButton : int(made.size()) - 1;
    if (escape >= 0)
        box.setEscapeButton(made[escape]);
    runAlert(box);
    int idx = int(made.indexOf(box.clickedButton()));
    if (idx >= 0)
        return idx;
    return escape;
}

bool QtPrompts::isQtsOwnWindow(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window)
        || qobject_cast<const QProgressDialog*>(window) || qobject_cast<const QInputDialog*>(window)
        || qobject_cast<const QColorDialog*>(window) || qobject_cast<const QFontDialog*>(window)
        || window->inherits("QPrintDialog") || window->inherits("QPageSetupDialog")
        || window->inherits("QPrintPreviewDialog");
}
