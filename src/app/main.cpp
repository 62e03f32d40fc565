// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the viewer.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Folioscope"));
    window.setCentralWidget(new QLabel(QApplication::arguments().value(1)));
    window.resize(700, 500);
    window.show();
    return QApplication::exec();
}
