#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <vector>

// An undo step that writes through a store's checked writes. The first redo
// comes from the push, after the change was written; a refused undo or redo
// says why in *refusal and makes the step obsolete, so that the stack drops
// it and stays true to the database.
template <typename Outcome, QString (*Message)(Outcome)>
class CheckedCommand : public QUndoCommand {
public:
    // The row's id as it is now: an undo that brings a row back makes a new
    // one, and every step about that row shares the key and follows it.
    using Key = std::shared_ptr<int>;

    CheckedCommand(Key key, const QString& text, QString* refusal)
        : QUndoCommand(text), m_key(std::move(key)), m_refusal(refusal)
    {
    }
    const Key& key() const { return m_key; }

    void redo() final
    {
        if (!m_pushed) {
            m_pushed = true;
            return;
        }
        settle(forward(), QStringLiteral("Redo "));
    }
    void undo() final { settle(backward(), QStringLiteral("Undo ")); }

protected:
    virtual Outcome forward() = 0;
    virtual Outcome backward() = 0;

    Key m_key;

private:
    void settle(Outcome o, const QString& what)
    {
        if (o == Outcome::Saved)
            return;
        if (m_refusal)
            *m_refusal = what + text() + QStringLiteral(" was refused. ") + Message(o);
        setObsolete(true);
    }

    QString* m_refusal;
    bool m_pushed = false;
};

// The shared key of row id among keys, made on first use.
inline std::shared_ptr<int> sharedKey(std::vector<std::weak_ptr<int>>& keys, int id)
{
    std::erase_if(keys, [](const std::weak_ptr<int>& k) { return k.expired(); });
    for (const std::weak_ptr<int>& k : keys)
        if (const auto key = k.lock(); *key == id)
            return key;
    auto key = std::make_shared<int>(id);
    keys.push_back(key);
    return key;
}
