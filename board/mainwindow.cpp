#include "board/mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "board/about.h"
#include "board/arrangeboard.h"
#include "board/design.h"
#include "board/icon.h"
#include "game/panels.h"

namespace quadrelle {

namespace {

QWidget* makeClientArea() {
    auto* client = new QWidget;
    client->setObjectName("client");
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::black);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    return client;
}

std::array<QtPanel, PanelCount> makePanels(QWidget* client) {
    auto make = [client](int i) {
        auto* widget = new PanelWidget(i, client);
        widget->setObjectName(QStringLiteral("panel%1").arg(i));
        widget->setAccessibleName(QCoreApplication::translate("Panels", PanelLooks[i].name));
        QtPanel panel(widget);
        const design::Rect& r = design::Panels[i];
        panel.setLeft(r.left);
        panel.setTop(r.top);
        panel.setWidth(r.width);
        panel.setHeight(r.height);
        panel.setColour(PanelLooks[i].normal);
        return panel;
    };
    return {make(0), make(1), make(2), make(3)};
}

StatusLine* makeLabel(QWidget* client) {
    auto* label = new StatusLine(design::LabelText, client);
    label->setObjectName("statusLine");
    QFont font(design::LabelFont);
    font.setPointSizeF(design::LabelPointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // Clicks on the text belong to the panel beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAccessibleDescription(QCoreApplication::translate("Status", "Game status"));
    label->setGeometry(design::Label.left, design::Label.top, design::Label.width,
                       design::Label.height);
    label->adjustSize();
    return label;
}

// The smallest client area: square, so that the four panels stay squares of
// a side a player can press, and wide enough for the status line, in the
// player's language up to a round of three digits, to lie whole between the
// rows with a margin on either side.
QSize smallestClientArea(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    int widest = 0;
    for (const std::string& text : {std::string(WrongStatus), std::string(RoundPrefix) + "999"}) {
        widest = std::max(widest, metrics.horizontalAdvance(shownStatus(text)));
    }
    const int margin = design::Panels[0].left;
    const int side = std::max(2 * design::SmallestPanel + 3 * margin, widest + 2 * margin);
    return {side, side};
}

}  // namespace

MainWindow::MainWindow(Speaker& speaker, std::function<void()> quit)
    : client_(makeClientArea()),
      panels_(makePanels(client_)),
      label_(makeLabel(client_)),
      playbackTimer_([this] { game_.onPlaybackTick(); }, this),
      flashTimer_([this] { game_.onFlashTick(); }, this),
      restartTimer_([this] { game_.onRestartTick(); }, this),
      game_(*this, runtime_, speaker) {
    setObjectName("mainWindow");
    setWindowTitle(design::Title);
    // What a screen reader says first, after the window's name.
    setAccessibleDescription(QCoreApplication::translate("Window", design::HowToPlay));
    setWindowIcon(boardIcon());
    label_.setLeft(design::Label.left);
    label_.setTop(design::Label.top);

    setCentralWidget(client_);
    client_->setMinimumSize(smallestClientArea(*label_.widget()));
    client_->installEventFilter(this);
    for (int i = 0; i < PanelCount; ++i) {
        PanelWidget* widget = panelWidget(i);
        connect(widget, &PanelWidget::pressed, this,
                [this](int index, int button) { game_.pressPanel(index, button); });
        connect(widget, &PanelWidget::released, this,
                [this](int index, int button) { game_.releasePanel(index, button); });
    }
    connect(&keys_, &PanelKeys::pressed, this,
            [this](int index, int button) { game_.pressPanel(index, button); });
    connect(&keys_, &PanelKeys::released, this,
            [this](int index, int button) { game_.releasePanel(index, button); });
    PanelKeys::useDetectableAutoRepeat();
    quit_ = quit ? std::move(quit) : [] { QCoreApplication::exit(0); };
    buildMenu();
    placeOnScreen();
}

MainWindow::~MainWindow() {
    if (watch_) QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
}

float MainWindow::clientWidth() const {
    return static_cast<float>(client_->width());
}

float MainWindow::clientHeight() const {
    return static_cast<float>(client_->height());
}

void MainWindow::arrangeBoard() {
    quadrelle::arrangeBoard(*this);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    // Destroyed by another program, the window ends the game as Exit does.
    watch_ = std::make_unique<WindowWatch>(winId(), [this] { quit_(); });
    QCoreApplication::instance()->installNativeEventFilter(watch_.get());
    game_.startUp();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window larger than all the screens together shows no more of the
    // board, while its backing store and each repaint grow with it: asked to
    // be 20000 pixels square, the window took 1.6 GB and held the game up for
    // seconds. Window managers keep to the screens; this is for what asks
    // past them, such as a script.
    const QScreen* on = screen();
    if (on == nullptr) return;
    const QSize bounded = event->size().boundedTo(on->virtualSize());
    if (bounded != event->size()) resize(bounded);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize && loaded_) game_.onResize();
    // Watched while the menu is open. The open menu has the keyboard, so a key
    // that comes to the window meanwhile was pressed before it opened. Such
    // keys come late with a screen reader, whose bridge hands each key on
    // only once the reader has seen it, while Alt+F opens the menu at once:
    // the Alt of that Alt+F would close the menu again.
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    if (!keys_.press(*event)) QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!keys_.release(*event)) QMainWindow::keyReleaseEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The keys' releases go to the window that has the keyboard now.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keys_.releaseHeldKeys();
    // In full screen the board fills the screen, without the menu bar; the
    // menus' keys still work.
    if (event->type() == QEvent::WindowStateChange) {
        menuBar()->setVisible(!isFullScreen());
        fullScreen_->setChecked(isFullScreen());
    }
}

QMenu* MainWindow::addMenu(const QString& title, const char* name) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    // An open menu takes the releases of what was held down on the board.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < PanelCount; ++i) panelWidget(i)->releaseHeldButtons();
        keys_.releaseHeldKeys();
        if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
    });
    return menu;
}

QList<QKeySequence> MainWindow::keysFor(QKeySequence::StandardKey key) {
    // Where the desktop has none, the keys most programs use.
    const QList<QKeySequence> desktops = QKeySequence::keyBindings(key);
    if (!desktops.isEmpty()) return desktops;
    switch (key) {
        case QKeySequence::New:
            return {QKeySequence(Qt::CTRL | Qt::Key_N)};
        case QKeySequence::Quit:
            return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
        case QKeySequence::FullScreen:
            return {QKeySequence(Qt::Key_F11)};
        default:
            return {};
    }
}

QAction* MainWindow::addItem(QMenu* menu, const QString& text, const char* name,
                             QKeySequence::StandardKey keys) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    // The desktop's own keys for the item, which the menu shows beside it.
    // The window holds the item too, so that the keys work when the menu
    // bar is hidden.
    item->setShortcuts(keysFor(keys));
    addAction(item);
    return item;
}

void MainWindow::buildMenu() {
    QMenu* file = addMenu(tr("&File"), "fileMenu");
    newGame_ = addItem(file, tr("&New Game"), "newGameAction", QKeySequence::New);
    connect(newGame_, &QAction::triggered, this, [this] { game_.newGame(); });
    exit_ = addItem(file, tr("&Exit"), "exitAction", QKeySequence::Quit);
    connect(exit_, &QAction::triggered, this, [this] { quit_(); });

    QMenu* view = addMenu(tr("&View"), "viewMenu");
    fullScreen_ = addItem(view, tr("&Full Screen"), "fullScreenAction", QKeySequence::FullScreen);
    fullScreen_->setCheckable(true);
    connect(fullScreen_, &QAction::triggered, this,
            [this](bool on) { setWindowState(windowState().setFlag(Qt::WindowFullScreen, on)); });

    QMenu* help = addMenu(tr("&Help"), "helpMenu");
    about_ = help->addAction(tr("&About Quadrelle"));
    about_->setObjectName("aboutAction");
    connect(about_, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::showAbout() {
    // The game goes on behind the About window, a child of the board's that
    // goes with it.
    auto* box = new QMessageBox(this);
    box->setObjectName("aboutBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QCoreApplication::translate("About", "About Quadrelle"));
    box->setIconPixmap(windowIcon().pixmap(48));
    box->setTextFormat(Qt::RichText);
    box->setText(aboutText());
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

void MainWindow::placeOnScreen() {
    // The design places the client area, below the menu bar; the frame lies
    // around it. Where that reaches past the screen's free area, as it does
    // at a large scale factor, the window moves in, and shrinks only if it
    // is larger than that area.
    const int menuHeight = menuBar()->sizeHint().height();
    const design::Rect& area = design::ClientArea;
    QRect placed(area.left, area.top - menuHeight, area.width, area.height + menuHeight);
    if (const QScreen* on = screen()) {
        const QRect free = on->availableGeometry();
        placed.setSize(placed.size().boundedTo(free.size()));
        placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
        placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    }
    setGeometry(placed);
}

}  // namespace quadrelle
