#pragma once

// A screen reader listening to the program while this lives: Qt's accessibility switched on as a reader's bridge
// switches it on (the platform's accessibility made active, which no public call of Qt's does: the bridge's own
// call, found in Qt's library by its name), and each focus the program tells it (QAccessible::Focus events)
// recorded. Qt sends none of them while no reader listens, on the offscreen platform too. What the reader then says
// of the focus (toldName) is what it reads out: a list's row, not the list alone.
//
//   ScreenReader reader;
//   ASSERT_TRUE(reader.listening()) << reader.error().toStdString();
//   ... Tab ...
//   EXPECT_TRUE(reader.toldIs(QApplication::focusWidget())) << reader.told().toStdString();

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <dlfcn.h>

class ScreenReader {
public:
    ScreenReader()
    {
        m_accessibility = reinterpret_cast<Accessibility>(dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
        m_setActive = reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
        if (!m_accessibility || !m_setActive) {
            m_error = QStringLiteral("Qt's platform accessibility was not found in its library");
            return;
        }
        current() = this;
        m_previous = QAccessible::installUpdateHandler(&ScreenReader::heard);
        // The platform's one accessibility object: the base integration's, which the platforms without a bridge of
        // their own (offscreen) answer with; it reads no member of the integration.
        m_setActive(m_accessibility(nullptr), true);
        m_listening = QAccessible::isActive();
        if (!m_listening)
            m_error = QStringLiteral("Qt's accessibility did not become active");
    }
    ~ScreenReader()
    {
        if (m_accessibility && m_setActive) {
            m_setActive(m_accessibility(nullptr), false);
            QAccessible::installUpdateHandler(m_previous);
        }
        if (current() == this)
            current() = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool listening() const { return m_listening; }
    QString error() const { return m_error; }
    int focusEvents() const { return m_events; }

    // Whether the focus told last is `w`: the widget itself, or a cell or part of it.
    bool toldIs(const QWidget* w) const { return w && m_object == w; }
    // What a reader says of the focus told last: its name, a cell's for a cell of a list or table (the row the
    // keyboard is on); empty before any, or where it says none.
    QString toldName() const
    {
        QAccessibleInterface* iface = m_object ? QAccessible::queryAccessibleInterface(m_object) : nullptr;
        if (iface && m_child >= 0)
            iface = iface->child(m_child);
        return iface ? iface->text(QAccessible::Name) : QString();
    }
    // The focus told last, as a fault names it: "<class> \"<object name>\"" and its child, "nothing" before any.
    QString told() const
    {
        if (!m_object)
            return m_events ? QStringLiteral("a widget gone since") : QStringLiteral("nothing");
        QString text = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(m_object->metaObject()->className()),
            m_object->objectName());
        if (m_child >= 0)
            text += QStringLiteral(" (child %1)").arg(m_child);
        return text;
    }

private:
    using Accessibility = void* (*)(const void*);
    using SetActive = void (*)(void*, bool);
    static ScreenReader*& current()
    {
        static ScreenReader* reader = nullptr;
        return reader;
    }
    static void heard(QAccessibleEvent* event)
    {
        ScreenReader* reader = current();
        if (!reader || event->type() != QAccessible::Focus)
            return;
        ++reader->m_events;
        reader->m_object = event->object();
        reader->m_child = event->child();
    }

    Accessibility m_accessibility = nullptr;
    SetActive m_setActive = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    bool m_listening = false;
    QString m_error;
    int m_events = 0;
    QPointer<QObject> m_object;
    int m_child = -1;
};
