#include "support/BrowseForm.h"

#include "platform/FolderPath.h"
#include "platform/Help.h"
#include "platform/SettingsStore.h"
#include "platform/Volumes.h"
#include "support/AskDlg.h"
#include "support/Boom.h"
#include "support/ClrBtn.h"
#include "support/Contrast.h"
#include "support/FileCopy.h"
#include "support/MessageBox.h"
#include "support/Placement.h"
#include "support/ProgramFont.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <climits>

namespace {

const QString kProgramName = QStringLiteral("Kalvento");
constexpr int kMinimumSplitter = 200;
constexpr int kButtonWidth = 90;
constexpr int kMargin = 6;
const QColor kDirectoryColour(255, 255, 160);

// A drive list that brings its entries up to date before it opens: volumes come and go.
class DriveList : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

QIcon driveIcon(const QStyle* style, DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    case DriveKind::Fixed:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case DriveKind::Remote:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case DriveKind::CdRom:
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    case DriveKind::RamDisk:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case DriveKind::Unknown:
    case DriveKind::NoRootDir:
        break;
    }
    return style->standardIcon(QStyle::SP_DirIcon);
}

// Both line break orders callers use become one line break.
QString headingLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QStringList maskPatterns(const QString& mask)
{
    QStringList patterns;
    for (QString pattern : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // "*.*" also means files without an extension.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        if (!pattern.isEmpty())
            patterns.append(pattern);
    }
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    return patterns;
}

} // namespace

TBrowseForm::TBrowseForm(Language language, SettingsStore& store, QWidget* parent)
    : QDialog(parent)
    , m_language(language)
    , m_store(store)
{
    setObjectName(QStringLiteral("BrowseForm"));
    setFont(programFont());
    setModal(true);
    setMinimumSize(300, 260);

    m_panelTop = new QWidget(this);
    m_panelTop->setObjectName(QStringLiteral("PanelTop"));
    m_labelHeading = new QLabel(m_panelTop);
    m_labelHeading->setObjectName(QStringLiteral("LabelHeading"));
    m_labelHeading->setTextFormat(Qt::PlainText);
    m_labelHeading->setAlignment(Qt::AlignCenter);
    m_labelHeading->setWordWrap(true);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);

    m_panelBoom = new QWidget(m_splitter);
    m_panelBoom->setObjectName(QStringLiteral("PanelBoom"));
    m_panelBoom->installEventFilter(this);
    auto* driveList = new DriveList(m_panelBoom);
    driveList->beforePopup = [this] { labelDrives(); };
    m_driveCombo = driveList;
    m_driveCombo->setObjectName(QStringLiteral("DriveComboBox"));
    m_speedNew = new QToolButton(m_panelBoom);
    m_speedNew->setObjectName(QStringLiteral("SpeedNew"));
    m_speedNew->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_speedNew->setToolTip(pick(language, "Maak nieuwe Map aan", "Create new Folder"));
    m_speedNew->setAccessibleName(m_speedNew->toolTip());
    m_boom = new TBoom(m_panelBoom);
    m_boom->setObjectName(QStringLiteral("Boom1"));

    m_fileList = new QListWidget(m_splitter);
    m_fileList->setObjectName(QStringLiteral("FileListBox"));
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_splitter->addWidget(m_panelBoom);
    m_splitter->addWidget(m_fileList);
    // The tree panel keeps its width when the window grows; the file list takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    m_panelBottom = new QWidget(this);
    m_panelBottom->setObjectName(QStringLiteral("PanelBottom"));
    m_panelDirectory = new QLabel(m_panelBottom);
    m_panelDirectory->setObjectName(QStringLiteral("PanelDirectory"));
    m_panelDirectory->setTextFormat(Qt::PlainText);
    m_panelDirectory->setFrameShape(QFrame::Panel);
    m_panelDirectory->setFrameShadow(QFrame::Sunken);
    m_panelDirectory->setAutoFillBackground(true);
    m_labelCount = new QLabel(m_panelBottom);
    m_labelCount->setObjectName(QStringLiteral("LabelCount"));
    m_labelCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnOk = new TClrBtn(QStringLiteral("&OK"), m_panelBottom);
    m_btnOk->setObjectName(QStringLiteral("BtnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new TClrBtn(pick(language, "&Annuleren", "&Cancel"), m_panelBottom);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));

    m_askDlg = new TAskDlg(language, this);

    setTabOrder(m_driveCombo, m_speedNew);
    setTabOrder(m_speedNew, m_boom);
    setTabOrder(m_boom, m_fileList);
    setTabOrder(m_fileList, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);

    applyWindowColours(this);
    QPalette directoryPalette = m_panelDirectory->palette();
    directoryPalette.setColor(QPalette::Window, kDirectoryColour);
    m_panelDirectory->setPalette(directoryPalette);

    connect(m_driveCombo, &QComboBox::currentIndexChanged, this, &TBrowseForm::DriveComboBoxChange);
    connect(m_driveCombo, &QComboBox::activated, this, &TBrowseForm::DriveComboBoxClick);
    connect(m_speedNew, &QToolButton::clicked, this, &TBrowseForm::SpeedNewClick);
    connect(m_boom, &TBoom::changed, this, &TBrowseForm::Boom1Change);
    connect(m_boom, &TBoom::mouseUp, this, &TBrowseForm::Boom1MouseUp);
    connect(m_fileList, &QListWidget::itemSelectionChanged, this, &TBrowseForm::FileListBoxClick);
    connect(m_fileList, &QListWidget::itemDoubleClicked, this, &TBrowseForm::FileListBoxDblClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TBrowseForm::BtnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TBrowseForm::BtnCancelClick);
    connect(m_splitter, &QSplitter::splitterMoved, this, &TBrowseForm::FormResize);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        if (m_help && m_helpTopic)
            m_help->showTopic(m_helpFile, m_helpTopic);
    });

    loadGeometry();
    FormResize();
}

void TBrowseForm::setHelp(HelpService* help, const QString& helpFile, int topic)
{
    m_help = help;
    m_helpFile = helpFile;
    m_helpTopic = topic;
    setProperty(HelpTopic::kProperty, topic);
}

void TBrowseForm::setPrepared(bool prepared)
{
    m_prepared = prepared;
    if (!prepared && isVisible())
        update();
}

void TBrowseForm::setFileMask(const QString& mask)
{
    m_fileMask = mask;
}

void TBrowseForm::setMultiSelection(bool on)
{
    m_fileList->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QStringList TBrowseForm::selectedFileNames() const
{
    QStringList names;
    for (int row = 0; row < m_fileList->count(); ++row) {
        if (m_fileList->item(row)->isSelected())
            names.append(m_fileList->item(row)->text());
    }
    return names;
}

void TBrowseForm::setDriveRoots(const QStringList& roots)
{
    m_driveRoots = roots;
    m_boom->setDriveRoots(roots);
}

QStringList TBrowseForm::driveRoots() const
{
    return m_driveRoots.isEmpty() ? Volumes::listedRoots() : m_driveRoots;
}

int TBrowseForm::storedInteger(const char* name, int defaultValue) const
{
    const QString key = QString::fromLatin1(name);
    switch (m_store.kind(key)) {
    case SettingsStore::Kind::Missing:
        break;
    case SettingsStore::Kind::Integer:
        return static_cast<int>(std::clamp<qint64>(m_store.value(key).toLongLong(), INT_MIN, INT_MAX));
    case SettingsStore::Kind::Text: {
        bool ok = false;
        const int value = m_store.value(key).toString().trimmed().toInt(&ok, 10);
        if (ok)
            return value;
        break;
    }
    }
    return defaultValue;
}

void TBrowseForm::loadGeometry()
{
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    if (m_fileMode) {
        top = storedInteger("Browse Large Top", 200);
        left = storedInteger("Browse Large Left", 500);
        width = storedInteger("Browse Large Width", 550);
        height = storedInteger("Browse Large Height", 550);
    } else {
        top = storedInteger("Browse Small Top", 200);
        left = storedInteger("Browse Small Left", 600);
        width = storedInteger("Browse Small Width", 350);
        height = storedInteger("Browse Small Height", 550);
    }
    Placement::placeOnScreen(this, QPoint(std::max(left, 0), std::max(top, 0)), QSize(width, height));
    m_geometryMode = m_fileMode;
}

void TBrowseForm::FormPaint()
{
    m_preparing = true;
    m_prepared = true;
    QPalette treePalette = m_boom->palette();
    if (!Contrast::isDark(treePalette.color(QPalette::Base)))
        treePalette.setColor(QPalette::Base, windowColour());
    m_boom->setPalette(treePalette);
    m_labelCount->setVisible(m_fileMode);

    // Normally in place since the window was shown; moving a window that is appearing would leave its frame a
    // title bar higher than stored.
    if (m_geometryMode != m_fileMode)
        loadGeometry();
    m_labelHeading->setText(headingLines(m_headingText));
    m_fileList->setVisible(m_fileMode);
    FormResize();
    if (m_fileMode) {
        const int splitter = std::max(storedInteger("Browse Splitter", kMinimumSplitter), kMinimumSplitter);
        m_splitter->setSizes({splitter, std::max(m_splitter->width() - splitter - m_splitter->handleWidth(), 1)});
    }

    if (m_path.isEmpty())
        m_path = withTrailingSlash(QDir::homePath());
    m_entryPath = m_path;
    m_shownDrive = BrowseDrives::driveOfPath(m_path, driveRoots());
    labelDrives();
    m_boom->GoToDirectory(m_path);
    showFiles(m_boom->Directory());
    if (isVisible())
        m_boom->setFocus(Qt::OtherFocusReason);

    refreshCount();
    FormResize();
    m_preparing = false;
}

void TBrowseForm::labelDrives()
{
    const QSignalBlocker blocker(m_driveCombo);
    m_driveCombo->clear();
    int selected = -1;
    for (const QString& root : driveRoots()) {
        const QString text = BrowseDrives::entryText(root, VolumeLabel(root));
        m_driveCombo->addItem(driveIcon(style(), Volumes::driveKind(root)), text, withTrailingSlash(root));
        if (withTrailingSlash(root) == m_shownDrive)
            selected = m_driveCombo->count() - 1;
    }
    m_driveCombo->setCurrentIndex(selected);
}

void TBrowseForm::showFiles(const QString& folder)
{
    m_listedFolder = folder;
    m_fileList->clear();
    QDir dir(folder);
    dir.setNameFilters(maskPatterns(m_fileMask));
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    const QFileIconProvider icons;
    for (const QString& name : names)
        m_fileList->addItem(new QListWidgetItem(icons.icon(QFileInfo(dir.filePath(name))), name));
}

void TBrowseForm::refreshCount()
{
    m_labelCount->setText(QStringLiteral("  %1 bestanden").arg(m_fileList->count()));
}

void TBrowseForm::setVisible(bool visible)
{
    // Each use opens with the stored geometry of its mode, set before the window appears.
    if (visible && !isVisible() && !m_prepared && !m_preparing)
        loadGeometry();
    QDialog::setVisible(visible);
}

void TBrowseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_prepared && !m_preparing)
        FormPaint();
}

void TBrowseForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!m_prepared && !m_preparing) {
        QTimer::singleShot(0, this, [this] {
            if (!m_prepared && !m_preparing)
                FormPaint();
        });
    }
}

void TBrowseForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

bool TBrowseForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panelBoom && event->type() == QEvent::Resize)
        layOutBoomPanel();
    return QDialog::eventFilter(watched, event);
}

void TBrowseForm::FormResize()
{
    const int w = width();
    const int h = height();

    int textWidth = 0;
    for (const QString& line : m_labelHeading->text().split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, m_labelHeading->fontMetrics().horizontalAdvance(line) + 4);
    const int headingWidth = std::clamp(textWidth, 1, std::max(w - 2 * kMargin, 1));
    const int headingHeight = m_labelHeading->heightForWidth(headingWidth);
    const int topHeight = std::max(40, headingHeight + 2 * kMargin);
    m_panelTop->setGeometry(0, 0, w, topHeight);
    m_labelHeading->setGeometry((w - headingWidth) / 2, (topHeight - headingHeight) / 2, headingWidth, headingHeight);

    const int directoryHeight = std::max(22, m_panelDirectory->sizeHint().height());
    const int rowHeight = std::max(28, m_btnOk->sizeHint().height());
    const int bottomHeight = kMargin + directoryHeight + kMargin + rowHeight + kMargin;
    m_panelBottom->setGeometry(0, h - bottomHeight, w, bottomHeight);
    m_panelDirectory->setGeometry(kMargin, kMargin, w - 2 * kMargin, directoryHeight);

    const int rowTop = kMargin + directoryHeight + kMargin;
    int freeLeft = 0;
    if (m_fileMode) {
        const int countWidth = m_labelCount->fontMetrics().horizontalAdvance(QStringLiteral("  00000 bestanden"));
        m_labelCount->setGeometry(kMargin, rowTop, countWidth, rowHeight);
        freeLeft = kMargin + countWidth;
    }
    const int buttonWidth = std::max({kButtonWidth, m_btnOk->sizeHint().width(), m_btnCancel->sizeHint().width()});
    const int gap = std::max((w - freeLeft - 2 * buttonWidth) / 3, kMargin);
    m_btnOk->setGeometry(freeLeft + gap, rowTop, buttonWidth, rowHeight);
    m_btnCancel->setGeometry(freeLeft + 2 * gap + buttonWidth, rowTop, buttonWidth, rowHeight);

    m_splitter->setGeometry(0, topHeight, w, std::max(h - topHeight - bottomHeight, 0));
    layOutBoomPanel();
}

void TBrowseForm::layOutBoomPanel()
{
    const int w = m_panelBoom->width();
    const int h = m_panelBoom->height();
    const int comboHeight = m_driveCombo->sizeHint().height();
    const int buttonWidth = comboHeight;
    m_driveCombo->setGeometry(0, 0, std::max(w - buttonWidth - 2, 0), comboHeight);
    m_speedNew->setGeometry(w - buttonWidth, 0, buttonWidth, comboHeight);
    m_boom->setGeometry(0, comboHeight + 2, w, std::max(h - comboHeight - 2, 0));
}

void TBrowseForm::FormClose()
{
    const QString prefix = m_fileMode ? QStringLiteral("Browse Large ") : QStringLiteral("Browse Small ");
    m_store.setText(prefix + QStringLiteral("Top"), QString::number(y()));
    m_store.setText(prefix + QStringLiteral("Left"), QString::number(x()));
    m_store.setText(prefix + QStringLiteral("Width"), QString::number(width()));
    m_store.setText(prefix + QStringLiteral("Height"), QString::number(height()));
    if (m_fileMode)
        m_store.setText(QStringLiteral("Browse Splitter"), QString::number(m_panelBoom->width()));
}

void TBrowseForm::done(int result)
{
    if (isVisible())
        FormClose();
    // Cancel and the title-bar close leave the entry path.
    if (result == QDialog::Rejected && m_prepared)
        m_path = m_entryPath;
    QDialog::done(result);
}

void TBrowseForm::DriveComboBoxChange()
{
    if (!m_prepared)
        return;
    const QString drive = m_driveCombo->currentData().toString();
    if (drive.isEmpty() || drive == m_shownDrive)
        return;
    m_boom->GoToDirectory(drive);
    m_shownDrive = drive;
    labelDrives();
    // The list shows the new drive's files, so that OK never joins them to another folder.
    showFiles(m_boom->Directory());
    refreshCount();
}

void TBrowseForm::DriveComboBoxClick()
{
    if (m_prepared && isVisible())
        m_boom->setFocus(Qt::OtherFocusReason);
}

void TBrowseForm::Boom1Change()
{
    m_panelDirectory->setText(m_boom->Directory());
    m_panelDirectory->setToolTip(m_panelDirectory->text());
    m_path = m_boom->Directory();
    // The list follows the folder however it was chosen, so that OK never joins its names to another folder.
    if (m_prepared && !m_preparing && m_fileMode && m_boom->Directory() != m_listedFolder) {
        showFiles(m_boom->Directory());
        refreshCount();
    }
}

void TBrowseForm::Boom1MouseUp()
{
    if (!m_prepared)
        return;
    showFiles(m_boom->Directory());
    refreshCount();
}

void TBrowseForm::FileListBoxClick()
{
    if (!m_prepared)
        return;
    QListWidgetItem* item = m_fileList->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QListWidgetItem*> selected = m_fileList->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (item) {
        m_panelDirectory->setText(m_boom->Directory() + item->text());
        m_panelDirectory->setToolTip(m_panelDirectory->text());
    }
}

void TBrowseForm::FileListBoxDblClick()
{
    BtnOkClick();
}

void TBrowseForm::BtnOkClick()
{
    if (m_fileMode && m_fileList->count() == 0) {
        if (m_timedNotice) {
            const QRect frame = frameGeometry();
            m_timedNotice(frame.top(), frame.left(), frame.height(), frame.width(),
                pick(m_language, "Er zijn geen bwestanden gevonden.", "No files found."), QString(), 10000);
        }
        m_path = withTrailingSlash(m_boom->Directory());
        accept();
        return;
    }
    if (m_fileList->count() > 0 && m_fileList->selectedItems().isEmpty())
        m_fileList->setCurrentRow(0);
    m_path = withTrailingSlash(m_boom->Directory());
    if (m_fileMode) {
        QListWidgetItem* item = m_fileList->currentItem();
        if (!item || !item->isSelected()) {
            const QList<QListWidgetItem*> selected = m_fileList->selectedItems();
            item = selected.isEmpty() ? nullptr : selected.first();
        }
        if (item)
            m_path += item->text();
    }
    accept();
}

void TBrowseForm::BtnCancelClick()
{
    m_path = m_entryPath;
    reject();
}

void TBrowseForm::SpeedNewClick()
{
    const QRect frame = frameGeometry();
    QString name;
    if (!m_askDlg->Ask(frame.top(), frame.left(), name,
            pick(m_language, "Geef de naam van de nieuwe map:", "Enter Name of new Folder:"), QString(), frame.width(),
            frame.height()))
        return;
    if (name.isEmpty())
        return;
    // The new folder is one folder inside the selected one; a name with a path in it would lead elsewhere.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        MessageBox::warning(this, kProgramName,
            pick(m_language, "Een mapnaam mag geen \"/\" bevatten en mag niet \".\" of \"..\" zijn.",
                "A folder name must not contain \"/\" and must not be \".\" or \"..\"."));
        return;
    }
    const QString folder = m_boom->Directory() + name;
    if (QFileInfo(folder).isDir()) {
        MessageBox::warning(
            this, QStringLiteral("Open Error"), pick(m_language, "Deze map bestaat reeds.", "Folder already exists."));
        return;
    }
    // Making the folder enters it; the process keeps its own current directory.
    const QString current = QDir::currentPath();
    MakeFolderAndEnter(folder);
    QDir::setCurrent(current);
    if (!QFileInfo(folder).isDir()) {
        MessageBox::warning(this, kProgramName,
            pick(m_language, "De map kon niet worden gemaakt.", "The folder could not be created."));
        return;
    }
    m_boom->GoToDirectory(folder);
    showFiles(m_boom->Directory());
    refreshCount();
}
