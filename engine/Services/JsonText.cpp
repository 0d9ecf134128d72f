/*
 * Scans raw text once, tracking string state and bracket depth, so Parse can refuse deep nesting
 * before the JSON library runs.
 */
#include "engine/Services/JsonText.h"

namespace Engine {

bool JsonText::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // an escaped quote does not end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[[" returns true at the third bracket, while "[[]]" passes.
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace Engine
