#include "lang/XmlFile.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <fstream>
#include <memory>

#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/XmlEncoding.h"

namespace qvn {
namespace {

// Language files are small; anything beyond this is not one.
constexpr std::streamoff kMaxXmlFileSize = 64 * 1024 * 1024;

// No XML_PARSE_NOENT (entity references stay in the tree and are expanded on
// reading, so external ones are never fetched), no XML_PARSE_DTDLOAD, no
// XML_PARSE_HUGE (the expansion limits guard against entity bombs).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

// The first error of one parse (warnings do not count). A decoder reports
// without a line; the parser's report of the same failure that follows has one.
struct ParseReport {
    bool failed = false;
    std::string message;
    int line = 0;

    void Record(const xmlError* error)
    {
        if (error == nullptr || error->level < XML_ERR_ERROR) return;
        if (line == 0) line = error->line;
        if (failed) return;
        failed = true;
        message = error->message != nullptr ? error->message : "XML parser error";
        for (char& c : message)
            if (c == '\n' || c == '\r') c = ' ';
        while (!message.empty() && message.back() == ' ') message.pop_back();
    }
    std::string Reason() const
    {
        const std::string text = WideToAnsi(WideString::FromUtf8(message));
        return line > 0 ? Format("%s (line %d)", {text, static_cast<int64_t>(line)}) : text;
    }
};

// Errors of the parser context: its user data is the context, which carries the report.
void RecordContextError(void* userData, xmlError* error)
{
    auto* context = static_cast<xmlParserCtxt*>(userData);
    static_cast<ParseReport*>(context->_private)->Record(error);
}

void RecordError(void* report, xmlError* error) { static_cast<ParseReport*>(report)->Record(error); }

// The decoders report their failures without a parser context, through this
// thread's handler; it is ours for the parse only, and the one before is put back.
class ThreadErrorCapture {
public:
    explicit ThreadErrorCapture(ParseReport& report)
        : handler_(xmlStructuredError), context_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(&report, RecordError);
    }
    ~ThreadErrorCapture() { xmlSetStructuredErrorFunc(context_, handler_); }
    ThreadErrorCapture(const ThreadErrorCapture&) = delete;
    ThreadErrorCapture& operator=(const ThreadErrorCapture&) = delete;

private:
    xmlStructuredErrorFunc handler_;
    void* context_;
};

struct ParserContextFree {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

XmlLoadResult Parse(std::string_view bytes, const std::string& decoder, XmlDocument& doc)
{
    doc = XmlDocument();
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return {false, "XML document too large"};
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context || context->sax == nullptr) return {false, "XML parser not available"};
    ParseReport report;
    context->_private = &report;
    context->sax->serror = RecordContextError;
    const int options = kParseOptions | (decoder.empty() ? 0 : XML_PARSE_IGNORE_ENC);
    xmlDoc* parsed = nullptr;
    {
        ThreadErrorCapture capture(report);
        parsed = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                   decoder.empty() ? nullptr : decoder.c_str(), options);
    }
    XmlDocument result(parsed);
    if (parsed == nullptr || !context->wellFormed || !context->nsWellFormed || report.failed) {
        if (!report.failed) report.message = "XML document is not well-formed";
        return {false, report.Reason()};
    }
    doc = std::move(result);
    return {true, {}};
}

}  // namespace

XmlLoadResult LoadXmlText(std::string_view bytes, XmlDocument& doc) { return Parse(bytes, XmlDecoderFor(bytes), doc); }

XmlLoadResult LoadXmlWideText(const WideString& text, XmlDocument& doc) { return Parse(text.Utf8(), "UTF-8", doc); }

XmlLoadResult LoadXmlFile(const std::string& fileName, XmlDocument& doc)
{
    doc = XmlDocument();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return {false, "Cannot open file " + fileName};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxXmlFileSize) return {false, "File too large: " + fileName};
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    if (!in) return {false, "Cannot read file " + fileName};
    return LoadXmlText(bytes, doc);
}

}  // namespace qvn
