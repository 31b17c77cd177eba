/*
 * Reads and writes 16-colour pictures made of four run-length encoded bit planes, moving their
 * pixels between files and the pages of the shared framebuffer. A display type must be selected
 * first, because showing, capturing and the mode switch return an error without one; only the size
 * query works without it. Showing goes from header to clipping to row-by-row decoding into memory,
 * and touches the page only after the last needed row has decoded. Capturing runs the other way:
 * pixels are split into planes, encoded behind a header in one string, and handed over as a
 * complete file.
 */
#include "platform/pcx/pcx.h"

#include "platform/base/byte_order.h"
#include "platform/files/files.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/palette.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Header layout: field offsets in bytes.
constexpr std::size_t HEADER_SIZE = 128;
constexpr std::size_t OFFSET_MANUFACTURER = 0;
constexpr std::size_t OFFSET_VERSION = 1;
constexpr std::size_t OFFSET_ENCODING = 2;
constexpr std::size_t OFFSET_BITS_PER_PIXEL = 3;
constexpr std::size_t OFFSET_XMIN = 4;
constexpr std::size_t OFFSET_YMIN = 6;
constexpr std::size_t OFFSET_XMAX = 8;
constexpr std::size_t OFFSET_YMAX = 10;
constexpr std::size_t OFFSET_HRES = 12;
constexpr std::size_t OFFSET_VRES = 14;
constexpr std::size_t OFFSET_COLORMAP = 16;
constexpr std::size_t OFFSET_PLANES = 65;
constexpr std::size_t OFFSET_BYTES_PER_LINE = 66;
constexpr std::size_t OFFSET_PALETTE_INFO = 68;
constexpr std::size_t OFFSET_SCREEN_WIDTH = 70;
constexpr std::size_t OFFSET_SCREEN_HEIGHT = 72;

constexpr std::uint8_t MANUFACTURER_ZSOFT = 10;
constexpr std::uint8_t VERSION_3_0 = 5;
constexpr std::uint8_t ENCODING_RLE = 1;
constexpr std::uint8_t BITS_PER_PIXEL = 1;
constexpr std::uint8_t PLANES = 4;
constexpr std::uint16_t PALETTE_INFO_COLOUR = 1;

// Run-length bytes: the top two bits set mark a count in the low six bits.
constexpr std::uint8_t RUN_MARK = 0xC0;
constexpr std::uint8_t RUN_COUNT_MASK = 0x3F;
// The largest count that fits in the six bits of RUN_COUNT_MASK; a longer run would spill into the
// mark bits.
constexpr int MAX_RUN = 63;

constexpr std::size_t READ_CHUNK_BYTES = 64 * 1024;

struct DisplayType {
    std::int16_t type;
    int width;
    int height;
    int pages;
};

//                                          type                   width height pages
constexpr std::array<DisplayType, 2> DISPLAY_TYPES = { {
    { PCX_DISPLAY_EGA_640X350, 640, 350, 2 },
    { PCX_DISPLAY_VGA_640X480, 640, 480, 1 },
} };

// Empty until pcxSetDisplay succeeds. make_header dereferences it unchecked, so its caller must
// have passed screen_for_page first.
std::optional<DisplayType> selected_display;

// Stores the low byte first, the order read_le16 reads back: 640 (0x0280) becomes 0x80, 0x02. Bits
// above the sixteenth are dropped, and offset + 1 must lie inside bytes.
void put_u16(std::string& bytes, std::size_t offset, int value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The screen the calls work on: the selected display type's size, within the framebuffer.
struct Screen {
    int width;
    int height;
};

// The page is checked against the framebuffer's own page count, not the display type's. The size
// is the smaller of the two in each direction: a 640x480 type on a 640x350 framebuffer gives
// 640x350. On an error screen is left as it was.
std::int16_t screen_for_page(int page, Screen& screen)
{
    if (!selected_display)
        return PCX_ERR_NO_DISPLAY;
    const Framebuffer& fb = framebuffer();
    if (page < 0 || page >= fb.page_count)
        return PCX_ERR_PAGE;
    screen = { std::min(selected_display->width, fb.width),
        std::min(selected_display->height, fb.height) };
    return PCX_OK;
}

// Reads a file through a large buffer of its own, byte by byte.
class ByteReader {
public:
    explicit ByteReader(std::FILE* file)
        : file_(file)
        , buffer_(READ_CHUNK_BYTES)
    {
    }

    // The next byte, or nothing at the end of the file or on a read error.
    std::optional<std::uint8_t> next()
    {
        if (position_ == filled_ && !refill())
            return std::nullopt;
        return buffer_[position_++];
    }

    // Tells a read error from a plain end of file, since next() returns nothing for both.
    bool failed() const { return std::ferror(file_) != 0; }

private:
    // Called only when the buffer is used up, so overwriting it loses no bytes. A short read still
    // counts as success; only zero bytes means there is nothing more to hand out.
    bool refill()
    {
        filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        position_ = 0;
        return filled_ > 0;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

struct PictureHeader {
    int width; // pixels, 1..65536
    int height; // rows, 1..65536
    std::size_t bytes_per_line; // per plane
};

// The first byte is tested before the rest so that a file of another kind gives PCX_ERR_HEADER,
// and an unsupported PCX layout PCX_ERR_FORMAT. The version byte is not examined. header may be
// partly filled when the last check fails, so use it only after PCX_OK.
std::int16_t parse_header(const std::array<std::uint8_t, HEADER_SIZE>& bytes, PictureHeader& header)
{
    if (bytes[OFFSET_MANUFACTURER] != MANUFACTURER_ZSOFT)
        return PCX_ERR_HEADER;
    if (bytes[OFFSET_ENCODING] != ENCODING_RLE || bytes[OFFSET_BITS_PER_PIXEL] != BITS_PER_PIXEL
        || bytes[OFFSET_PLANES] != PLANES)
        return PCX_ERR_FORMAT;
    const int xmin = platform::read_le16(bytes.data() + OFFSET_XMIN);
    const int ymin = platform::read_le16(bytes.data() + OFFSET_YMIN);
    const int xmax = platform::read_le16(bytes.data() + OFFSET_XMAX);
    const int ymax = platform::read_le16(bytes.data() + OFFSET_YMAX);
    if (xmax < xmin || ymax < ymin)
        return PCX_ERR_FORMAT;
    // Both corners belong to the picture: xmin 0 and xmax 639 give 640 columns.
    header.width = xmax - xmin + 1;
    header.height = ymax - ymin + 1;
    header.bytes_per_line = platform::read_le16(bytes.data() + OFFSET_BYTES_PER_LINE);
    // The width is rounded up to whole bytes: 641 pixels need 81. pixel_of_row relies on this,
    // since column 640 reads byte 80 of each plane.
    if (header.bytes_per_line < static_cast<std::size_t>((header.width + 7) / 8))
        return PCX_ERR_FORMAT;
    return PCX_OK;
}

// Leaves the file positioned just after the header, where pcxFileDisplay starts decoding the rows.
std::int16_t read_header(std::FILE* file, PictureHeader& header)
{
    std::array<std::uint8_t, HEADER_SIZE> header_bytes {};
    if (std::fread(header_bytes.data(), 1, HEADER_SIZE, file) != HEADER_SIZE)
        return PCX_ERR_HEADER;
    return parse_header(header_bytes, header);
}

// Decodes one row of all planes into row (PLANES * bytes_per_line bytes).
std::int16_t decode_row(ByteReader& reader, std::vector<std::uint8_t>& row)
{
    std::size_t filled = 0;
    // The row is filled as one stretch covering the four planes, which is why a run may go from
    // one plane into the next.
    while (filled < row.size()) {
        const auto byte = reader.next();
        if (!byte)
            return reader.failed() ? PCX_ERR_READ : PCX_ERR_TRUNCATED;
        std::size_t count = 1;
        std::uint8_t value = *byte;
        if ((*byte & RUN_MARK) == RUN_MARK) {
            // The count can be 0 (byte 0xC0): the data byte is then consumed and nothing is added
            // to the row.
            count = *byte & RUN_COUNT_MASK;
            const auto data = reader.next();
            if (!data)
                return reader.failed() ? PCX_ERR_READ : PCX_ERR_TRUNCATED;
            value = *data;
        }
        // Tested before the fill so that nothing is written past the row. The subtraction cannot
        // wrap, because the loop runs only while filled is below row.size().
        if (count > row.size() - filled)
            return PCX_ERR_RUN;
        std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
        filled += count;
    }
    return PCX_OK;
}

// Collects one bit per plane into a palette index, plane 0 giving the lowest bit. Column 10 is in
// byte 1 at shift 5; if that bit is set in planes 0 and 2 only, the index is 1 + 4 = 5.
std::uint8_t pixel_of_row(
    const std::vector<std::uint8_t>& row, std::size_t bytes_per_line, int column)
{
    const std::size_t byte = static_cast<std::size_t>(column) / 8;
    const int shift = 7 - (column % 8);
    int index = 0;
    for (std::size_t plane = 0; plane < PLANES; ++plane)
        index |= ((row[plane * bytes_per_line + byte] >> shift) & 1) << plane;
    return static_cast<std::uint8_t>(index);
}

// Appends one plane line run-length encoded.
void encode_plane(const std::uint8_t* line, std::size_t length, std::string& out)
{
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t value = line[i];
        std::size_t run = 1;
        // Runs stop at 63, so 80 equal zero bytes come out as two pairs: 0xFF 0x00 for 63 and 0xD1
        // 0x00 for the other 17.
        while (i + run < length && run < MAX_RUN && line[i + run] == value)
            ++run;
        // A single byte with both top bits set would be read back as a count, so it is written as
        // a run of one: 0xFF becomes 0xC1 0xFF. Other single bytes go out bare.
        if (run > 1 || (value & RUN_MARK) == RUN_MARK)
            out.push_back(static_cast<char>(RUN_MARK | run));
        out.push_back(static_cast<char>(value));
        i += run;
    }
}

// Bytes not set here stay zero from the initial fill. The corners are stored inclusive, as
// parse_header expects them.
std::string make_header(int x1, int y1, int x2, int y2, std::size_t bytes_per_line)
{
    std::string header(HEADER_SIZE, '\0');
    header[OFFSET_MANUFACTURER] = static_cast<char>(MANUFACTURER_ZSOFT);
    header[OFFSET_VERSION] = static_cast<char>(VERSION_3_0);
    header[OFFSET_ENCODING] = static_cast<char>(ENCODING_RLE);
    header[OFFSET_BITS_PER_PIXEL] = static_cast<char>(BITS_PER_PIXEL);
    put_u16(header, OFFSET_XMIN, x1);
    put_u16(header, OFFSET_YMIN, y1);
    put_u16(header, OFFSET_XMAX, x2);
    put_u16(header, OFFSET_YMAX, y2);
    put_u16(header, OFFSET_HRES, selected_display->width);
    put_u16(header, OFFSET_VRES, selected_display->height);
    for (std::size_t i = 0; i < EGA_PALETTE.size(); ++i) {
        header[OFFSET_COLORMAP + 3 * i] = static_cast<char>(EGA_PALETTE[i].r);
        header[OFFSET_COLORMAP + 3 * i + 1] = static_cast<char>(EGA_PALETTE[i].g);
        header[OFFSET_COLORMAP + 3 * i + 2] = static_cast<char>(EGA_PALETTE[i].b);
    }
    header[OFFSET_PLANES] = static_cast<char>(PLANES);
    put_u16(header, OFFSET_BYTES_PER_LINE, static_cast<int>(bytes_per_line));
    put_u16(header, OFFSET_PALETTE_INFO, PALETTE_INFO_COLOUR);
    put_u16(header, OFFSET_SCREEN_WIDTH, selected_display->width);
    put_u16(header, OFFSET_SCREEN_HEIGHT, selected_display->height);
    return header;
}

} // namespace

// Only records the choice; the framebuffer is not touched until pcxSetMode. An unknown type leaves
// the earlier selection in force.
std::int16_t pcxSetDisplay(std::int16_t display_type)
{
    const auto* found = std::find_if(DISPLAY_TYPES.begin(), DISPLAY_TYPES.end(),
        [display_type](const DisplayType& d) { return d.type == display_type; });
    if (found == DISPLAY_TYPES.end())
        return PCX_ERR_UNKNOWN_DISPLAY;
    selected_display = *found;
    return PCX_OK;
}

std::int16_t pcxSetMode(std::int16_t mode)
{
    if (!selected_display)
        return PCX_ERR_NO_DISPLAY;
    if (mode != PCX_MODE_GRAPHICS)
        return PCX_ERR_UNKNOWN_MODE;
    // A graphics screen set up by the graphics library is never switched under it, whatever its
    // size: the calls clip to both the display type and the screen.
    Framebuffer& fb = framebuffer();
    if (fb.graphics_on)
        return PCX_OK;
    platform::reset_framebuffer(
        selected_display->width, selected_display->height, selected_display->pages);
    // Makes a later call return at the check above, so that repeating pcxSetMode does not clear
    // the screen again.
    fb.graphics_on = true;
    return PCX_OK;
}

// Needs no selected display. On failure the width and height stay 0.
PcxSize pcxFileSize(const char* name)
{
    if (name == nullptr)
        return { PCX_ERR_OPEN };
    const platform::FileHandle file { platform::open_for_reading(name) };
    if (!file)
        return { PCX_ERR_OPEN };
    PictureHeader header {};
    if (const std::int16_t status = read_header(file.get(), header); status != PCX_OK)
        return { status };
    return { PCX_OK, header.width, header.height };
}

std::int16_t pcxFileDisplay(const char* name, int x, int y, int page)
{
    Screen screen {};
    if (const std::int16_t status = screen_for_page(page, screen); status != PCX_OK)
        return status;
    if (name == nullptr)
        return PCX_ERR_OPEN;
    const platform::FileHandle file { platform::open_for_reading(name) };
    if (!file)
        return PCX_ERR_OPEN;

    PictureHeader header {};
    if (const std::int16_t status = read_header(file.get(), header); status != PCX_OK)
        return status;

    // Picture rows and columns that land on the screen: [first, last) in picture coordinates.
    // Rows above the screen are still decoded (they come first in the file); rows below it and
    // columns beside it are not.
    const long first_column = std::max(0L, -static_cast<long>(x));
    // With x = -10, a picture 100 wide on a 640-pixel screen shows columns 10 to 99; with x = 600
    // it shows columns 0 to 39.
    const long last_column
        = std::min(static_cast<long>(header.width), static_cast<long>(screen.width) - x);
    const long first_row = std::max(0L, -static_cast<long>(y));
    const long last_row
        = std::min(static_cast<long>(header.height), static_cast<long>(screen.height) - y);
    // A picture wholly off the screen is a success. Its rows are not decoded, so damage in them
    // goes unreported here.
    if (first_column >= last_column || first_row >= last_row)
        return PCX_OK;

    // Both differences are positive after the check above and no larger than the screen, which
    // bounds the memory for the decoded picture.
    const auto seen_width = static_cast<std::size_t>(last_column - first_column);
    const auto seen_height = static_cast<std::size_t>(last_row - first_row);
    std::vector<std::uint8_t> picture(seen_width * seen_height);
    std::vector<std::uint8_t> row(PLANES * header.bytes_per_line);
    ByteReader reader(file.get());
    // Starts at row 0 even when first_row is higher, because encoded rows vary in length and a
    // row's start is known only by decoding those before it.
    for (long r = 0; r < last_row; ++r) {
        if (const std::int16_t status = decode_row(reader, row); status != PCX_OK)
            return status;
        if (r < first_row)
            continue;
        std::uint8_t* out = picture.data() + static_cast<std::size_t>(r - first_row) * seen_width;
        for (long c = first_column; c < last_column; ++c)
            *out++ = pixel_of_row(row, header.bytes_per_line, static_cast<int>(c));
    }

    // Drawing waits until decoding is over, so the error returns above leave the page unchanged.
    // The clipped ranges keep these coordinates on the screen.
    for (std::size_t r = 0; r < seen_height; ++r)
        for (std::size_t c = 0; c < seen_width; ++c)
            platform::set_raw_pixel(page, x + static_cast<int>(first_column + static_cast<long>(c)),
                y + static_cast<int>(first_row + static_cast<long>(r)),
                picture[r * seen_width + c]);
    platform::mark_changed();
    return PCX_OK;
}

std::int16_t pcxFileCapture(const char* name, int x1, int y1, int x2, int y2, int page)
{
    Screen screen {};
    if (const std::int16_t status = screen_for_page(page, screen); status != PCX_OK)
        return status;
    if (name == nullptr)
        return PCX_ERR_OPEN;
    // Together these tests put both corners on the screen. Equal corners pass and capture a single
    // pixel.
    if (x1 < 0 || y1 < 0 || x2 < x1 || y2 < y1 || x2 >= screen.width || y2 >= screen.height)
        return PCX_ERR_RECTANGLE;

    // Corners are inclusive: 10 to 26 is 17 pixels, which the padding below turns into 4 bytes per
    // plane where 3 would hold them.
    const int width = x2 - x1 + 1;
    // Rows are padded to an even number of bytes per plane.
    const auto bytes_per_line = static_cast<std::size_t>((width + 15) / 16 * 2);
    std::string bytes = make_header(x1, y1, x2, y2, bytes_per_line);
    std::vector<std::uint8_t> planes(PLANES * bytes_per_line);
    for (int y = y1; y <= y2; ++y) {
        // Bits are only ever switched on below, so without this clearing a row would keep pixels
        // of the one before. It also keeps the padding bits zero.
        std::fill(planes.begin(), planes.end(), std::uint8_t { 0 });
        for (int column = 0; column < width; ++column) {
            const int index = platform::raw_pixel(page, x1 + column, y);
            const auto byte = static_cast<std::size_t>(column / 8);
            const auto bit = static_cast<std::uint8_t>(0x80U >> (column % 8));
            for (std::size_t plane = 0; plane < PLANES; ++plane)
                if ((index >> plane) & 1)
                    planes[plane * bytes_per_line + byte] |= bit;
        }
        // Planes are encoded one at a time, in the order pixel_of_row expects, so a written run
        // ends with its plane.
        for (std::size_t plane = 0; plane < PLANES; ++plane)
            encode_plane(planes.data() + plane * bytes_per_line, bytes_per_line, bytes);
    }
    // The name is first used here, once the whole picture is in memory; an earlier error return
    // leaves an existing file alone.
    return platform::replace_file(name, bytes) ? PCX_OK : PCX_ERR_WRITE;
}
