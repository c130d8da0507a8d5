#pragma once

// A window that shows stored values in fields of its own for as long as it is open (a record's notes, a citation's
// page reference, a view's name), and writes what they hold as an edit ends or as it closes. After every undo and redo
// of its database, whoever asked for it (any window's keys, an Edit menu, a button that undoes), it shows them as
// stored now, or closes when its records went: none of its ends then writes back what the step took back. The undo
// manager's one notice (UndoManager::kDidUndoOrRedo) reaches every such window open: each observes it from its making
// to its end, with nothing else to join.
//
//   class SourceNotes : public QDialog, public StoredValuesWindow {
//       const void* storedValuesContext() const override { return m_source->moc(); }
//       void showStored() override { m_tvNotes->setPlainText(m_source->notes()); }
//   };
class StoredValuesWindow {
public:
    StoredValuesWindow();
    virtual ~StoredValuesWindow();
    StoredValuesWindow(const StoredValuesWindow&) = delete;
    StoredValuesWindow& operator=(const StoredValuesWindow&) = delete;

    // The database context whose values the window shows; null while it shows none.
    virtual const void* storedValuesContext() const = 0;
    // Shows every value as the database holds it now; closes the window when what it shows is gone. The field that
    // had the keyboard has had its edit ended before the step was taken back, so nothing typed is lost here.
    virtual void showStored() = 0;
};
