#pragma once

#include "components/SuiteUtil.h"

#include <QDialog>

#include <functional>

class QListWidget;

// The dialog of the Choose operations: a prompt, the offered options in a list
// (fonts drawn in their own font, colour schemes with their colours) and
// Aceptar / Cancelar. A double click takes an option at once.
class ChoiceListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChoiceListDialog(const ChoiceRequest& request, QWidget* parent = nullptr);

    const ChoiceRequest& request() const { return m_request; }
    QListWidget& list() const { return *m_list; }
    // The selected option, -1 when none.
    int selectedIndex() const;
    void select(int index);

private:
    ChoiceRequest m_request;
    QListWidget* m_list = nullptr;
};

// Asks with a modal ChoiceListDialog over the active window.
class WidgetChoicePresenter : public ChoicePresenter
{
public:
    std::optional<int> choose(const ChoiceRequest& request) override;

    // Test hook: the next choice is answered by this function, given the built
    // dialog, instead of the user (nullopt: cancelled). Used once, then cleared.
    using Answer = std::function<std::optional<int>(ChoiceListDialog&)>;
    static void setNextAnswer(Answer answer);
    // Test hook: the next choice takes this option (nullopt: cancelled).
    static void setNextAnswer(std::optional<int> index);

private:
    static Answer s_nextAnswer;
};
