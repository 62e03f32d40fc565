// SPDX-License-Identifier: GPL-3.0-or-later
// folioscope-export: renders one page of a document into a BMP file, or the first page into a
// PNG thumbnail for the desktop's thumbnail service; writes the hidden text as the text export
// writes it, and prints what the page-information box shows.
#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "DocumentFile.h"
#include "PageDescriptionText.h"
#include "PageRenderer.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextExtraction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

enum ExitCode
{
    kOk = 0,
    kCannotOpen = 1,
    kBadArguments = 2,
    kRenderFailed = 3,
    kCannotWrite = 4
};

constexpr int kDefaultThumbnailSize = 128;

const char kUsage[] = "usage: folioscope-export page FILE PAGE OUT.bmp [--size WxH] "
                      "[--mode color|bw|background|foreground] [--rotate R] [--scale-method 0|1]\n"
                      "       folioscope-export thumbnail [-s N] FILE OUT.png\n"
                      "       folioscope-export text FILE [PAGE] OUT.txt\n"
                      "       folioscope-export info FILE [PAGE]\n";

void PrintError(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stderr);
}

int BadArguments()
{
    std::fputs(kUsage, stderr);
    return kBadArguments;
}

std::optional<int> ParseInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<Size> ParseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto width = ParseInt(parts[0]);
    const auto height = ParseInt(parts[1]);
    if (!width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    return Size{*width, *height};
}

std::optional<int> ParseMode(const QString& text)
{
    if (text == QLatin1String("color"))
        return Color;
    if (text == QLatin1String("bw"))
        return BlackAndWhite;
    if (text == QLatin1String("background"))
        return Background;
    if (text == QLatin1String("foreground"))
        return Foreground;
    return std::nullopt;
}

/// The document at path, or none after the program's "cannot open" message: string 253 with
/// the path and why it could not be read, or string 256 when it is no DjVu document.
RefPtr<DjVuSource> OpenDocument(const QString& path)
{
    OpenFailure failure;
    auto source =
        RefPtr<DjVuSource>::Adopt(DjVuSource::Open(QFileInfo(path).absoluteFilePath(), &failure));
    if (!source)
        PrintError(OpenFailureText(path, failure));
    return source;
}

/// What one render asks for; the size is the page's full size in display orientation when
/// none is given.
struct Request
{
    int page = 0; // 0-based
    std::optional<Size> size;
    int mode = Color;
    int rotation = 0;
    DisplaySettings settings;
};

/// The page's full size in display orientation, or its size fitted into a box.
Size DisplaySize(const DecodedPage& page, int userRotation, std::optional<int> fitInto)
{
    Size size = PageDisplaySize(page, userRotation);
    if (fitInto) {
        const double scale =
            std::min({1.0, double(*fitInto) / size.cx, double(*fitInto) / size.cy});
        size = {std::max(1, static_cast<int>(std::lround(size.cx * scale))),
                std::max(1, static_cast<int>(std::lround(size.cy * scale)))};
    }
    return size;
}

int ExportPage(const QStringList& args)
{
    QStringList positional;
    Request request;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--size") && hasValue) {
            request.size = ParseSize(args[++i]);
            if (!request.size)
                return BadArguments();
        } else if (arg == QLatin1String("--mode") && hasValue) {
            const auto mode = ParseMode(args[++i]);
            if (!mode)
                return BadArguments();
            request.mode = *mode;
        } else if (arg == QLatin1String("--rotate") && hasValue) {
            const auto rotation = ParseInt(args[++i]);
            if (!rotation)
                return BadArguments();
            request.rotation = *rotation;
        } else if (arg == QLatin1String("--scale-method") && hasValue) {
            const auto method = ParseInt(args[++i]);
            if (!method || (*method != 0 && *method != 1))
                return BadArguments();
            request.settings.scaleMethod = *method;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return BadArguments();
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 3)
        return BadArguments();
    const auto pageNumber = ParseInt(positional[1]);
    if (!pageNumber || *pageNumber < 1)
        return BadArguments();
    request.page = *pageNumber - 1;

    const RefPtr<DjVuSource> source = OpenDocument(positional[0]);
    if (!source)
        return kCannotOpen;
    if (request.page >= source->GetPageCount())
        return BadArguments();
    const auto page = source->GetPage(request.page, nullptr);
    if (!page) {
        PrintError(LoadString(IDS_DECODE_ERROR));
        return kRenderFailed;
    }
    const Size size =
        request.size ? *request.size : DisplaySize(*page, request.rotation, std::nullopt);
    std::unique_ptr<CDIB> dib =
        RenderPage(page.get(), size, request.settings, request.mode, request.rotation);
    if (!dib || !dib->HasBitmap()) {
        PrintError(LoadString(IDS_RENDER_ERROR));
        return kRenderFailed;
    }
    // Bilevel and few-grey pages are written with 1 or 4 bits per pixel.
    if (auto reduced = dib->ReduceColors(); reduced && reduced->HasBitmap())
        dib = std::move(reduced);
    if (!dib->Save(positional[2])) {
        PrintError(QStringLiteral("folioscope-export: cannot write ") + positional[2]);
        return kCannotWrite;
    }
    return kOk;
}

/// The first page fitted into N × N (never enlarged) as a PNG carrying the Thumb:: keys of the
/// freedesktop thumbnail conventions.
int ExportThumbnail(const QStringList& args)
{
    QStringList positional;
    int boxSize = kDefaultThumbnailSize;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-s") && i + 1 < args.size()) {
            const auto value = ParseInt(args[++i]);
            if (!value || *value < 1)
                return BadArguments();
            boxSize = *value;
        } else if (args[i].startsWith(QLatin1Char('-')) && args[i].size() > 1) {
            return BadArguments();
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2)
        return BadArguments();

    const RefPtr<DjVuSource> source = OpenDocument(positional[0]);
    if (!source)
        return kCannotOpen;
    const auto page = source->GetPage(0, nullptr);
    if (!page) {
        PrintError(LoadString(IDS_DECODE_ERROR));
        return kRenderFailed;
    }
    const Size full = DisplaySize(*page, 0, std::nullopt);
    const Size size = DisplaySize(*page, 0, boxSize);
    const std::unique_ptr<CDIB> dib = RenderPage(page.get(), size, DisplaySettings{}, Color, 0);
    if (!dib || !dib->HasBitmap()) {
        PrintError(LoadString(IDS_RENDER_ERROR));
        return kRenderFailed;
    }

    const QFileInfo input(positional[0]);
    QImage image = dib->ToImage().convertToFormat(QImage::Format_RGB888);
    image.setText(QStringLiteral("Thumb::URI"),
                  QUrl::fromLocalFile(input.absoluteFilePath()).toString(QUrl::FullyEncoded));
    image.setText(QStringLiteral("Thumb::MTime"),
                  QString::number(input.lastModified().toSecsSinceEpoch()));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(input.size()));
    image.setText(QStringLiteral("Thumb::Mimetype"), QStringLiteral("image/vnd.djvu"));
    image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(full.cx));
    image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(full.cy));
    image.setText(QStringLiteral("Thumb::Document::Pages"),
                  QString::number(source->GetPageCount()));
    image.setText(QStringLiteral("Software"), QStringLiteral("Folioscope"));

    QSaveFile file(positional[1]);
    file.setDirectWriteFallback(true);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
        PrintError(QStringLiteral("folioscope-export: cannot write ") + positional[1]);
        return kCannotWrite;
    }
    return kOk;
}

/// An open document and the pages [first, last) that a FILE [PAGE] pair of arguments names.
struct DocumentPages
{
    RefPtr<DjVuSource> source;
    int first = 0;
    int last = 0;
};

/// Opens path and takes page (1-based; all pages without one); none after the failure's message,
/// with its exit code in code.
std::optional<DocumentPages> OpenPages(const QString& path, const QString* page, int& code)
{
    DocumentPages pages{OpenDocument(path)};
    if (!pages.source) {
        code = kCannotOpen;
        return std::nullopt;
    }
    pages.last = pages.source->GetPageCount();
    if (page) {
        const auto number = ParseInt(*page);
        if (!number || *number < 1 || *number > pages.last) {
            code = BadArguments();
            return std::nullopt;
        }
        pages.first = *number - 1;
        pages.last = *number;
    }
    return pages;
}

/// The hidden text of the document or of one page, written as the text export writes it.
int ExportText(const QStringList& args)
{
    if ((args.size() != 2 && args.size() != 3) || args.back().startsWith(QLatin1String("--")))
        return BadArguments();
    int code = kOk;
    const auto pages = OpenPages(args[0], args.size() == 3 ? &args[1] : nullptr, code);
    if (!pages)
        return code;
    if (!SaveTextFile(args.back(), GetPagesText(*pages->source, pages->first, pages->last))) {
        PrintError(QStringLiteral("folioscope-export: cannot write ") + args.back());
        return kCannotWrite;
    }
    return kOk;
}

/// What the page-information box shows for one page, or for each page after a line
/// "Page N", with blank lines between. A page that cannot be decoded is reported and left out.
int PrintPageInformation(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return BadArguments();
    int code = kOk;
    const auto pages = OpenPages(args[0], args.size() == 2 ? &args[1] : nullptr, code);
    if (!pages)
        return code;
    DjVuSource* source = pages->source.get();
    const bool labelled = args.size() == 1;
    bool first = true;
    for (int page = pages->first; page < pages->last; ++page) {
        if (!source->GetPage(page, nullptr)) {
            PrintError(labelled ? QStringLiteral("Page %1: ").arg(page + 1) +
                                      LoadString(IDS_DECODE_ERROR)
                                : LoadString(IDS_DECODE_ERROR));
            code = kRenderFailed;
            continue;
        }
        QString text = PageInformationText(source->GetPageDescription(page)) + QLatin1Char('\n');
        if (labelled)
            text.prepend(QStringLiteral("%1Page %2\n").arg(first ? "" : "\n").arg(page + 1));
        first = false;
        std::fputs(text.toUtf8().constData(), stdout);
    }
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DjVuLibrary::Initialize();
    const QStringList args = QCoreApplication::arguments().mid(1);
    int code = kBadArguments;
    if (args.value(0) == QLatin1String("page"))
        code = ExportPage(args.mid(1));
    else if (args.value(0) == QLatin1String("thumbnail"))
        code = ExportThumbnail(args.mid(1));
    else if (args.value(0) == QLatin1String("text"))
        code = ExportText(args.mid(1));
    else if (args.value(0) == QLatin1String("info"))
        code = PrintPageInformation(args.mid(1));
    else
        BadArguments();
    DjVuLibrary::Shutdown();
    return code;
}
