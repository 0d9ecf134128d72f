/*
 * Turns label markup into a flat list of runs in one pass from left to right, and keeps the last
 * result. Parse holds the open colours on a stack and hands characters, breaks and sprites to a
 * builder, which joins neighbouring characters of one colour. Runs calls Parse again only when the
 * text or the sprite count differs from the previous call, then drops the sprites the label has no
 * image for. Parse does not know that count, so only Runs checks the range.
 */
#include "engine/Render/RichText.h"

#include <cctype>

#include "engine/Services/Log.h"

namespace Engine {

namespace {

constexpr std::string_view kColorOpen = "<color=";
constexpr std::string_view kColorClose = "</color>";
constexpr std::string_view kSpriteOpen = "<sprite=";
constexpr std::size_t kMaxSpriteDigits = 9;  // fits an int

class Builder {
public:
    // The colour is compared when a character arrives, not when a tag is read, so an empty pair of
    // colour tags between two letters leaves them in one run.
    void AddChar(char c, const std::optional<Color>& color) {
        if (runs_.empty() || runs_.back().kind != RichTextRun::Kind::Text ||
            runs_.back().color != color) {
            runs_.push_back({RichTextRun::Kind::Text, {}, color, -1});
        }
        runs_.back().text += c;
    }
    void Add(RichTextRun run) { runs_.push_back(std::move(run)); }
    std::vector<RichTextRun> Take() { return std::move(runs_); }

private:
    std::vector<RichTextRun> runs_;
};

// The value of `<name=value>` starting at `at`, with its length up to and including '>'.
std::optional<std::pair<std::string_view, std::size_t>> TagValue(std::string_view text,
                                                                 std::size_t at,
                                                                 std::string_view open) {
    if (text.substr(at, open.size()) != open) {
        return std::nullopt;
    }
    const std::size_t valueStart = at + open.size();
    const std::size_t end = text.find('>', valueStart);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // The length counts from the opening '<', so the caller can add it to its index: a sprite tag
    // with value 12 gives "12" and 8 + 2 + 1 = 11.
    return std::make_pair(text.substr(valueStart, end - valueStart), end + 1 - at);
}

std::optional<int> SpriteIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxSpriteDigits) {
        return std::nullopt;
    }
    int index = 0;
    for (char c : digits) {
        // Bytes of UTF-8 text can be negative as plain char, and std::isdigit is undefined for
        // those.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        index = index * 10 + (c - '0');
    }
    return index;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text) {
    Builder builder;
    std::vector<Color> open;
    auto current = [&open] {
        return open.empty() ? std::optional<Color>() : std::optional<Color>(open.back());
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            builder.Add({RichTextRun::Kind::LineBreak, {}, std::nullopt, -1});
            ++i;
            continue;
        }
        if (c == '<') {
            // With no colour open the closing tag falls through to AddChar; pop_back on an empty
            // vector would be undefined.
            if (text.substr(i, kColorClose.size()) == kColorClose && !open.empty()) {
                open.pop_back();
                i += kColorClose.size();
                continue;
            }
            if (const auto tag = TagValue(text, i, kColorOpen)) {
                // A value that is no colour leaves the index where it is, so the '<' ends up as
                // plain text.
                if (const std::optional<Color> color = Color::FromHex(tag->first)) {
                    open.push_back(*color);
                    i += tag->second;
                    continue;
                }
            }
            if (const auto tag = TagValue(text, i, kSpriteOpen)) {
                if (const std::optional<int> index = SpriteIndex(tag->first)) {
                    builder.Add({RichTextRun::Kind::Sprite, {}, std::nullopt, *index});
                    i += tag->second;
                    continue;
                }
            }
        }
        // Not a tag: shown as written, and scanning resumes at the next character, so a
        // well-formed tag right after a stray '<' still counts.
        builder.AddChar(c, current());
        ++i;
    }
    return builder.Take();
}

// The reference is to the kept list, whose contents a later call with other text replaces. An
// unchanged call leaves the runs at their addresses, which RichTextLayout uses as texture owners.
const std::vector<RichTextRun>& RichText::Runs(const std::string& text, std::size_t spriteCount,
                                               std::string_view owner) {
    if (parsed_ && text == text_ && spriteCount == spriteCount_) {
        return runs_;
    }
    parsed_ = true;
    text_ = text;
    spriteCount_ = spriteCount;
    runs_ = Parse(text);
    // Text on either side of a dropped sprite stays two runs, even in one colour.
    std::erase_if(runs_, [&](const RichTextRun& run) {
        const bool outOfRange = run.kind == RichTextRun::Kind::Sprite &&
                                static_cast<std::size_t>(run.sprite) >= spriteCount;
        if (outOfRange) {
            Log::Warning(std::string(owner) + ": <sprite=" + std::to_string(run.sprite) +
                         "> but the label has " + std::to_string(spriteCount) +
                         " sprites; skipped");
        }
        return outOfRange;
    });
    return runs_;
}

}  // namespace Engine
