// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark dialog.
#include "CBookmarkDlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFieldLines = 4;
constexpr int kFieldWidth = 300;

} // namespace

CBookmarkDlg::CBookmarkDlg(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent), m_text(text)
{
    setWindowTitle(caption);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1075"));
    m_edit->setPlainText(text);
    m_edit->setTabChangesFocus(true);
    m_edit->installEventFilter(this);
    const QFontMetrics metrics(m_edit->font());
    m_edit->setMinimumSize(kFieldWidth,
                           metrics.lineSpacing() * kFieldLines + 2 * m_edit->frameWidth() +
                               static_cast<int>(2 * m_edit->document()->documentMargin()));
    auto* label = new QLabel(QStringLiteral("内容(&I)："), this);
    label->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBookmarkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBookmarkDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(buttons);
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

CBookmarkDlg::~CBookmarkDlg() = default;

void CBookmarkDlg::accept()
{
    m_text = m_edit->toPlainText();
    QDialog::accept();
}

bool CBookmarkDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier) {
                m_edit->insertPlainText(QStringLiteral("\n"));
            } else {
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
