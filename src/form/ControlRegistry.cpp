#include "form/ControlRegistry.h"

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "util/Fields.h"

namespace qvn {

std::vector<std::string> NameEntries(std::string_view list)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string_view::npos ? list.size() : comma;
        if (std::string_view name = TrimView(list.substr(start, end - start)); !name.empty())
            names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

bool ListHasName(std::string_view list, std::string_view name)
{
    const std::string_view wanted = TrimView(name);
    if (wanted.empty()) return false;
    for (const std::string& entry : NameEntries(list))
        if (SameTextAscii(entry, wanted)) return true;
    return false;
}

namespace {

bool FlagEnforces(const std::string& flag)
{
    if (SameTextAscii(flag, "N")) return false;
    int number = 0;
    if (TryStrToInt(flag, number)) return number == -1;
    return true;
}

int PartOf(const std::string& text)
{
    int part = 0;
    return TryStrToInt(text, part) && part >= 0 && part <= 3 ? part : 0;
}

}  // namespace

std::vector<TRequiredEntry> ParseRequiredFields(std::string_view list)
{
    std::vector<TRequiredEntry> entries;
    for (const std::string& text : NameEntries(list)) {
        TRequiredEntry entry;
        entry.Name = TrimText(GetField(text, ";", 1));
        entry.Enforced = FlagEnforces(TrimText(GetField(text, ";", 2)));
        entry.Part = PartOf(TrimText(GetField(text, ";", 3)));
        if (!entry.Name.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

bool THandlerStore::Save(const std::string& key, const TNotifyEvent& handler)
{
    return handlers_.emplace(key, handler).second;
}

const TNotifyEvent* THandlerStore::Find(const std::string& key) const
{
    const auto it = handlers_.find(key);
    return it != handlers_.end() ? &it->second : nullptr;
}

std::optional<TNotifyEvent> THandlerStore::Take(const std::string& key)
{
    const auto it = handlers_.find(key);
    if (it == handlers_.end()) return std::nullopt;
    TNotifyEvent handler = std::move(it->second);
    handlers_.erase(it);
    return handler;
}

void TColorRecord::Record(const std::string& name, TColor color) { colors_.emplace(name, color); }

std::optional<TColor> TColorRecord::Find(const std::string& name) const
{
    const auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> TColorRecord::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(colors_.size());
    for (const auto& [name, color] : colors_) lines.push_back(name + "=" + std::to_string(color));
    return lines;
}

}  // namespace qvn
