#include "components/SuiteUtilDialogs.h"

#include "components/ColourScheme.h"
#include "components/FormFont.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WidgetChoicePresenter::Answer WidgetChoicePresenter::s_nextAnswer;

namespace {

// A small sample of a scheme: the form background with the four tile colours.
QIcon schemeIcon(const SchemeColours& colours)
{
    QPixmap pixmap(48, 16);
    pixmap.fill(colours.formBackground);
    QPainter painter(&pixmap);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(2 + i * 11, 3, 10, 10, colours.tiles.at(std::size_t(i)));
    return QIcon(pixmap);
}

} // namespace

ChoiceListDialog::ChoiceListDialog(const ChoiceRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
{
    setWindowTitle(request.title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(request.prompt, this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    m_list = new QListWidget(this);
    m_list->setIconSize(QSize(48, 16));
    for (const ChoiceOption& option : request.options) {
        auto* item = new QListWidgetItem(option.text, m_list);
        if (request.kind == ChoiceKind::Font) {
            const FontChoice& font = fontChoice(option.number);
            QFont sample = m_list->font();
            if (!font.family.isEmpty())
                sample.setFamily(font.family);
            sample.setBold(font.bold);
            item->setFont(sample);
        } else if (request.kind == ChoiceKind::ColourScheme) {
            item->setIcon(schemeIcon(schemeColours(option.number)));
        }
    }
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Aceptar"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Cancelar"_s);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Aceptar needs a selected option.
    auto updateOk
        = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(selectedIndex() >= 0); };
    connect(m_list, &QListWidget::currentRowChanged, this, updateOk);
    select(request.current);
    updateOk();
}

int ChoiceListDialog::selectedIndex() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void ChoiceListDialog::select(int index)
{
    if (index >= 0 && index < m_list->count())
        m_list->setCurrentRow(index);
}

std::optional<int> WidgetChoicePresenter::choose(const ChoiceRequest& request)
{
    ChoiceListDialog dialog(request, QApplication::activeWindow());
    if (s_nextAnswer) {
        const Answer answer = std::exchange(s_nextAnswer, Answer());
        return answer(dialog);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int index = dialog.selectedIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

void WidgetChoicePresenter::setNextAnswer(Answer answer)
{
    s_nextAnswer = std::move(answer);
}

void WidgetChoicePresenter::setNextAnswer(std::optional<int> index)
{
    setNextAnswer([index](ChoiceListDialog& dialog) -> std::optional<int> {
        if (!index)
            return std::nullopt;
        dialog.select(*index);
        return dialog.selectedIndex() >= 0 ? std::optional<int>(dialog.selectedIndex()) : std::nullopt;
    });
}
