// Whole framing runs with every member family on: the members come out in
// creation-pass order (plates, trimmers, beams, purlins, ridges with hips
// and valleys, rafters), all inside one undo event, for every fixture roof
// and both rafter layouts.
#include "FramerSystemFixture.h"

#include <algorithm>
#include <map>

using RafterKit::CRafterKitSystem;

namespace {

// Each kind's creation pass.
int PassOf(const std::string& kind) {
    static const std::map<std::string, int> passes = {
        {"plate", 0}, {"trimmer", 1},   {"beam", 2},  {"purlin", 3},
        {"ridge", 4}, {"hipvalley", 4}, {"rafter", 5}};
    const auto found = passes.find(kind);
    return found == passes.end() ? -1 : found->second;
}

class FramerRunTest : public FramerSystemTest {
protected:
    data::tagFramerData EveryFamily(bool aligned) {
        data::tagFramerData settings;
        for (bool* enabled :
             {&settings.rafters.enabled, &settings.beams.enabled, &settings.plates.enabled,
              &settings.purlins.enabled, &settings.ridges.enabled, &settings.trimmers.enabled,
              &settings.hipValleys.enabled})
            *enabled = true;
        SelectSize(settings.rafters.sizes, 50, 150);
        SelectSize(settings.rafters.dormerSizes, 50, 100);
        SelectSize(settings.beams.joistSizes, 40, 200);
        SelectSize(settings.beams.beamSizes, 50, 150);
        SelectSize(settings.plates.sizes, 100, 50);
        SelectSize(settings.purlins.sizes, 50, 100);
        SelectSize(settings.ridges.sizes, 50, 200);
        SelectSize(settings.trimmers.sizes, 50, 150);
        SelectSize(settings.hipValleys.sizes, 50, 200);
        settings.rafters.minSpacing = 600;
        settings.rafters.maxSpacing = 800;
        settings.SetAlignRafters(aligned);
        settings.purlins.startHeight = 600;
        return settings;
    }

    // The roof object, or the selected faces of a drawing without one.
    std::vector<intptr_t> Handles() {
        const intptr_t roof = Named("Roof");
        return roof != 0 ? std::vector<intptr_t>{roof} : host_.Doc().Selection();
    }
};

} // namespace

TEST_F(FramerRunTest, GableRunMakesEveryFamilyInPassOrderInOneUndoEvent) {
    LoadDrawing("roof_gable_inset");
    const size_t events = host_.Undo().Events().size();
    CRafterKitSystem system(EveryFamily(false), 0.001);
    system.Run({Named("Roof")});
    ASSERT_EQ(host_.Undo().Events().size(), events + 1);
    EXPECT_EQ(host_.Undo().Events().back().kind, 21);
    // 2 plates; 17 joists (a rafter every 600 from x = 25 on each face);
    // 4 purlin rows on each face (reach 3000 from the bearing line with the
    // inset, start 600 on the steeper north face: rows 575 apart); the
    // ridge; 34 rafters.
    std::vector<std::string> expected;
    for (const auto& [kind, count] : std::vector<std::pair<std::string, size_t>>{
             {"plate", 2}, {"beam", 17}, {"purlin", 8}, {"ridge", 1}, {"rafter", 34}})
        expected.insert(expected.end(), count, kind);
    std::vector<std::string> kinds;
    for (const MemberView& member : MemberViews())
        kinds.push_back(member.kind);
    EXPECT_EQ(kinds, expected);
}

TEST_F(FramerRunTest, EveryFixtureRoofFramesInPassOrder) {
    // With the number of ridges and hips, along which the aligned layout
    // places its rafters (a single face or a valley alone gives none).
    const std::pair<const char*, size_t> roofs[] = {
        {"roof_gable_inset", 1},    {"roof_hipped", 5},   {"roof_hipped_unequal", 5},
        {"roof_dormer_valleys", 2}, {"roof_skylight", 0}, {"roof_valley", 0}};
    for (const auto& [name, ridgesAndHips] : roofs) {
        for (const bool aligned : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (aligned ? " aligned" : " spaced"));
            LoadDrawing(name);
            const size_t events = host_.Undo().Events().size();
            CRafterKitSystem system(EveryFamily(aligned), 0.001);
            system.Run(Handles());
            EXPECT_EQ(host_.Undo().Events().size(), events + 1);
            EXPECT_TRUE(host_.View().redrawEnabled);

            const std::vector<MemberView> members = MemberViews();
            std::map<int, size_t> perPass;
            int pass = 0;
            for (const MemberView& member : members) {
                const int next = PassOf(member.kind);
                EXPECT_GE(next, pass) << member.kind;
                pass = std::max(pass, next);
                ++perPass[next];
            }
            EXPECT_EQ(perPass[0], system.Plates().size());
            EXPECT_EQ(perPass[1], system.Trimmers().size());
            EXPECT_EQ(perPass[2], system.RafterPairs().size());
            // Purlins and rafters make one member per piece between openings.
            EXPECT_GE(perPass[3], system.Purlins().size());
            EXPECT_GE(perPass[5], system.Rafters().size());
            EXPECT_EQ(system.RafterEdges().size(), aligned ? ridgesAndHips : 0);
            EXPECT_EQ(system.Rafters().empty(), aligned && ridgesAndHips == 0);
        }
    }
}

TEST_F(FramerRunTest, DormerMakesValleysOnlyWhereItsFacesShareOutlineWithTheMainFace) {
    // Hips and valleys come from outline segments two faces share (and from
    // oblique opening sides). The gable dormer at the south eave shares its
    // two sloped sides with the south face: two valleys, plus the main ridge
    // and the dormer's own ridge. The dormer drawn inside the south face
    // shares no segment with it and cuts no opening into it: no hip or
    // valley, only the main ridge.
    const struct {
        const char* roof;
        size_t hipValleys, ridges;
    } cases[] = {{"roof_dormer_valleys", 2, 2}, {"roof_dormer", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roof);
        LoadDrawing(c.roof);
        CRafterKitSystem system(EveryFamily(false), 0.001);
        system.Run(Handles());
        std::map<std::string, size_t> perKind;
        for (const MemberView& member : MemberViews())
            ++perKind[member.kind];
        EXPECT_EQ(perKind["hipvalley"], c.hipValleys);
        EXPECT_EQ(perKind["ridge"], c.ridges);
    }
}
