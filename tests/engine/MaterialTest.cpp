#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Render/Material.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Scene/Json.h"
#include "engine/Scene/JsonFieldReader.h"

using namespace Engine;

namespace {

// A value is the same whether it is set or read by its name or by the name's identifier, each
// material on its own; one a scene file wrote (by name) is found by the identifier too, also
// after the file's name changed the entry.
TEST(Material, ValuesAreTheSameByNameAndByIdentifier) {
    const int fill = Material::PropertyToID("_FillAmount");
    EXPECT_EQ(Material::PropertyToID(Material::kFillAmount), fill);
    const int tint = Material::PropertyToID("_TintAmount");
    EXPECT_NE(tint, fill);

    Material one;
    Material other;
    one.SetFloat(fill, 0.25f);
    EXPECT_EQ(one.GetFloat("_FillAmount"), 0.25f);
    EXPECT_FALSE(other.HasFloat("_FillAmount"));
    other.SetFloat("_FillAmount", 0.5f);
    other.SetFloat(fill, 0.75f);
    EXPECT_EQ(other.GetFloat(fill), 0.75f);
    EXPECT_EQ(one.GetFloat(fill), 0.25f);
    EXPECT_EQ(one.GetFloat(tint, -1.0f), -1.0f);

    Runtime runtime;
    SpriteRenderer& sprite = runtime.CreateObject("bar").AddComponent<SpriteRenderer>();
    sprite.GetMaterial().SetFloat(tint, 0.1f);  // looked up once under its old name
    EXPECT_EQ(sprite.GetMaterial().GetFloat(tint), 0.1f);
    const Json fields = Json::parse(R"({"material": {"floats": [{"name": "_FillAmount",
                                                                  "value": 0.4}]}})");
    std::vector<AssetError> errors;
    JsonFieldReader reader(fields, {}, {}, errors);
    reader.ReadInto(sprite);
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    EXPECT_FLOAT_EQ(sprite.GetMaterial().GetFloat(fill, 1.0f), 0.4f);
    EXPECT_FALSE(sprite.GetMaterial().FindFloat(tint).has_value());
}

}  // namespace
