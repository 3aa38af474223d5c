#include "ui/main_window/choice_combo_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/common/text.h"

namespace waitline {

ChoiceComboBox::ChoiceComboBox(bool editable, QWidget* parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) {
        // QComboBox treats Enter, and the end of editing, on a text equal to a
        // list entry as choosing that entry. Here only the list chooses: the
        // line edit's own signals mark the window in which such an activation
        // would come. Our first slots are connected before the combo box's.
        auto* edit = new QLineEdit(this);
        const auto mark = [this] {
            lineEditFinishing_ = true;
            QMetaObject::invokeMethod(
                this, [this] { lineEditFinishing_ = false; }, Qt::QueuedConnection);
        };
        connect(edit, &QLineEdit::returnPressed, this, mark);
        connect(edit, &QLineEdit::editingFinished, this, mark);
        setLineEdit(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { lineEditFinishing_ = false; });
        setCompleter(nullptr);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!lineEditFinishing_) {
            Q_EMIT chosen(index);
        }
    });
}

void ShowModel(ChoiceComboBox& box, const ComboBox& model)
{
    ChoiceComboBox* c = &box;

    // Every comparison reads the widget as it is, so whatever the user did
    // to it meanwhile is put right; nothing is built while it already matches.
    bool listShown = c->count() == static_cast<int>(model.list.size());
    for (int i = 0; listShown && i < c->count(); ++i) {
        listShown = SameText(c->itemText(i), model.list[static_cast<std::size_t>(i)]);
    }
    QLineEdit* edit = c->lineEdit();
    bool textShown = false;
    int index = -1;
    if (edit != nullptr) {
        textShown = SameText(edit->text(), model.text);
    } else if (listShown) {
        for (int i = 0; i < c->count() && index < 0; ++i) {
            index = SameText(c->itemText(i), model.text) ? i : -1;
        }
        textShown = c->currentIndex() == index;
    }
    if (listShown && textShown) {
        return;
    }

    const QSignalBlocker blockCombo(c);
    const QSignalBlocker blockEdit(edit);
    if (!listShown) {
        QStringList items;
        for (const std::string& entry : model.list) {
            items << QString::fromStdString(entry);
        }
        c->clear();
        c->addItems(items);
    }
    const QString text = QString::fromStdString(model.text);
    if (edit != nullptr) {
        // Setting an equal text would move the user's cursor: only on change.
        if (edit->text() != text) {
            edit->setText(text);
        }
        // The list, when opened, starts on the entry the box shows.
        const int match = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (match >= 0 && c->currentIndex() != match) {
            c->setCurrentIndex(match);
        }
    } else {
        index = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (c->currentIndex() != index) {
            c->setCurrentIndex(index);
        }
    }
}

}  // namespace waitline
