// The yardstick for start-up: a Qt 6 main window with what the game's window
// shows and nothing of the game behind it: the same title bar place and size,
// the File menu with its two items, and the bold status line on a black
// client area.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Reference");
    auto* client = new QWidget;
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::black);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&New Game");
    file->addAction("&Exit");
    auto* label = new QLabel("Round: 1", client);
    QFont font("Arial");
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(text);
    label->adjustSize();
    label->move(90, 105);
    const int menuHeight = window.menuBar()->sizeHint().height();
    window.setGeometry(76, 152 - menuHeight, 225, 226 + menuHeight);
    window.show();
    return QApplication::exec();
}
