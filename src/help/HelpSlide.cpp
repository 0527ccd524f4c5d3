#include "help/HelpSlide.h"

void HelpSlide::place(double parkedHeight, double leftReference, double formWidth, bool minus30)
{
    m_position.Top = parkedHeight;
    m_position.Left = minus30 ? leftReference - 30 : leftReference;
    m_position.Width = formWidth - m_position.Left - 150;
}

void HelpSlide::showForm(double formWidth, double formHeight, double leftReference, double heightReference)
{
    m_visible = true;
    m_position.Width = formWidth - leftReference;
    m_position.Height = formHeight - heightReference;
    m_position.Left = formWidth - m_position.Width - 100;
    m_position.Top = formHeight;
    m_timer = true;
}

void HelpSlide::adjust(double formWidth, double formHeight, double leftReference, double heightReference,
                       double target)
{
    m_position.Width = formWidth - leftReference;
    m_position.Height = formHeight - heightReference;
    m_position.Left = formWidth - m_position.Width - 100;
    if (m_visible && !m_timer)
        m_position.Top = target;
}

void HelpSlide::Tick(double target, double formHeight)
{
    if (!m_timer)
        return;
    if (m_visible) {
        if (m_position.Top > target) {
            m_position.Top -= kStep;
        } else {
            m_position.Top = target;
            m_timer = false;
        }
    } else {
        if (m_position.Top >= formHeight) {
            m_position.Top = formHeight;
            m_timer = false;
        } else {
            m_position.Top += kStep;
        }
    }
}

void HelpSlide::Aviso(bool closed)
{
    if (!closed)
        return;
    m_visible = false;
    m_timer = true;
}
