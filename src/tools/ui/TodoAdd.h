#pragma once

#include "platform/ui/StoredValuesWindow.h"

#include <QDialog>

class FTMoc;
class FTPerson;
class QPlainTextEdit;

// The to-do note of one person: the note's text, cleared with one button, stored when the sheet closes (trimmed;
// a note of blanks alone is no note), by Close or by Escape alike. A sheet on the database's main window.
class TodoAdd : public QDialog, public StoredValuesWindow {
    Q_OBJECT
public:
    explicit TodoAdd(FTPerson* person, QWidget* parent = nullptr);

    FTPerson* person() const { return m_person; }
    QPlainTextEdit* textView() const { return m_textView; }

    // ---- Actions ----
    void clear();
    void close();
    // Escape: as Close, so that what was typed is kept.
    void reject() override;

    // After an undo or redo: the note as stored (the sheet closes, writing nothing, when the person is gone).
    const void* storedValuesContext() const override { return m_moc; }
    void showStored() override;

private:
    FTMoc* m_moc = nullptr;
    FTPerson* m_person = nullptr;
    QPlainTextEdit* m_textView = nullptr;
};
