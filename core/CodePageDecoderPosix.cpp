// Code pages through iconv, by the names the GNU C library gives them.
#include "CodePageDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace core {

namespace {

std::string iconvName(int codePage)
{
    switch (codePage) {
    case 10000: return "MACINTOSH";
    case 20866: return "KOI8-R";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codePage);
    }
}

const iconv_t kNone = iconv_t(-1);
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

struct CodePageDecoder::System {
    iconv_t converter = kNone;
    std::optional<bool> oneByteEach;  // known once asked

    // Converts what is left of in, appending to out; false when the converter stopped on a byte
    // it cannot convert (errno says why).
    bool convert(char*& in, std::size_t& inLeft, std::string& out)
    {
        char buffer[256];
        for (;;) {
            char* next = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t done = in ? ::iconv(converter, &in, &inLeft, &next, &room)
                                        : ::iconv(converter, nullptr, nullptr, &next, &room);
            out.append(buffer, std::size_t(next - buffer));
            if (done != std::size_t(-1))
                return true;
            if (errno != E2BIG)
                return false;
        }
    }

    // Whether the code page has one byte a character: no byte alone only begins a character.
    bool singleByte()
    {
        if (!oneByteEach) {
            oneByteEach = true;
            for (int b = 0x80; b < 0x100 && *oneByteEach; ++b) {
                ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
                char in = char(b);
                char* inPtr = &in;
                std::size_t inLeft = 1;
                std::string out;
                oneByteEach = convert(inPtr, inLeft, out) || errno != EINVAL;
            }
            ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
        return *oneByteEach;
    }

    // Ends the text: what the converter holds back (a letter that a following accent might
    // have joined) comes out.
    void finish(std::string& out)
    {
        char* none = nullptr;
        std::size_t nothing = 0;
        convert(none, nothing, out);
    }
};

CodePageDecoder::CodePageDecoder(int codePage) : system_(std::make_unique<System>())
{
    system_->converter = ::iconv_open("UTF-8", iconvName(codePage).c_str());
}

CodePageDecoder::~CodePageDecoder()
{
    if (system_->converter != kNone)
        ::iconv_close(system_->converter);
}

bool CodePageDecoder::isValid() const
{
    return system_->converter != kNone;
}

std::optional<std::string> CodePageDecoder::toUtf8(std::string_view bytes)
{
    if (!isValid())
        return std::nullopt;
    ::iconv(system_->converter, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(bytes.size());
    std::vector<char> copy(bytes.begin(), bytes.end());  // iconv's input is not const
    char* in = copy.data();
    std::size_t inLeft = copy.size();
    while (inLeft > 0 && !system_->convert(in, inLeft, out)) {
        if (errno == EINVAL) {  // the text ends inside a character
            out.append(kReplacement);
            break;
        }
        // A byte the code page leaves undefined: among 80–9F the C1 control of its value, as
        // Windows' own tables give it, elsewhere the replacement character.
        const unsigned char undefined = static_cast<unsigned char>(*in);
        if (undefined >= 0x80 && undefined < 0xA0 && system_->singleByte()) {
            out.push_back(char(0xC2));
            out.push_back(char(undefined));
        } else {
            out.append(kReplacement);
        }
        ++in;
        --inLeft;
    }
    system_->finish(out);
    return out;
}

std::optional<std::string> CodePageDecoder::byteToUtf8(unsigned char byte)
{
    if (!isValid())
        return std::nullopt;
    ::iconv(system_->converter, nullptr, nullptr, nullptr, nullptr);
    char in = char(byte);
    char* inPtr = &in;
    std::size_t inLeft = 1;
    std::string out;
    if (!system_->convert(inPtr, inLeft, out) || inLeft != 0)
        return std::nullopt;
    system_->finish(out);
    return out;
}

void CodePageDecoder::keepLoaded(std::span<const int> codePages)
{
    // The first converter opened loads the system's index of converters; a converter stays
    // loaded while one of its uses is open, so these are never closed.
    // (Held where nothing ever frees them, not even the end of the process: a leak check at exit
    // finds them still reachable.)
    [[maybe_unused]] static const iconv_t unicode = ::iconv_open("UCS-2LE", "UTF-8");
    static std::vector<iconv_t>& kept = *new std::vector<iconv_t>;
    for (const int codePage : codePages) {
        const std::string name = iconvName(codePage);
        kept.push_back(::iconv_open("UTF-8", name.c_str()));
        kept.push_back(::iconv_open(name.c_str(), "UTF-8"));
    }
}

}  // namespace core
