#pragma once

#include <QComboBox>

#include "engine/display_model.h"

namespace waitline {

// An editable combo box whose Enter key and loss of focus never count as the
// user choosing a list entry; only the list itself (or the arrow keys and the
// wheel on the closed box) does.
class ChoiceComboBox : public QComboBox {
    Q_OBJECT
public:
    ChoiceComboBox(bool editable, QWidget* parent);

Q_SIGNALS:
    // The user chose the entry at this index.
    void chosen(int index);

private:
    bool lineEditFinishing_ = false;
};

// Shows the model's box in the widget: its list and its text. Whatever the
// user did to the widget meanwhile is put right; nothing is built while it
// already matches.
void ShowModel(ChoiceComboBox& box, const ComboBox& model);

}  // namespace waitline
