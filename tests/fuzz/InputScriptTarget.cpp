// An input script (--input) as the program reads it: any bytes, parsed.
#include <string>

#include "engine/Input/InputScript.h"
#include "tests/fuzz/FuzzTarget.h"

HOTEL_FUZZ_TARGET(input_script) {
    std::string error;
    const std::optional<Engine::InputScript> script = Engine::InputScript::Parse(input, &error);
    if (script.has_value() == !error.empty()) {
        HotelFuzz::Fail("a script was " + std::string(script ? "read" : "refused") +
                        " with the error '" + error + "'");
    }
}
