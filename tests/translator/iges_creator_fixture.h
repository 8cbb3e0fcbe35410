#pragma once

// Fixture of the IGES creator tests: a creator started on an empty file model, and readers of
// the entities it wrote.

#include "cv_test.h"

#include "CvIgesFile.h"
#include "CvNlibIgesCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

class IgesCreatorTest : public CvTest {
protected:
    static constexpr double kTolerance = 0.001;

    void SetUp() override {
        CvTest::SetUp();
        ASSERT_EQ(creator.Prelude(CvStdString("part.igs")), 1000);
    }

    // Type and form of every entity, in DE order.
    std::vector<std::pair<int, int>> Entities() const {
        std::vector<std::pair<int, int>> out;
        for (auto* pair = file.BeginDirectory(); pair != file.EndDirectory(); ++pair)
            out.emplace_back(pair->second->entityType, pair->second->formNumber);
        return out;
    }
    const CvIgesDirectoryEntry& Entry(unsigned de) const { return file.GetDirectory(de); }
    // Every parameter of de as a number, the type number first: integers and reals as they are,
    // empty fields as 0, strings as NaN.
    std::vector<double> Values(unsigned de) const {
        const CvFreeFormattedData& data = file.GetParameters(de);
        std::vector<double> out;
        for (unsigned i = 0; i < data.Size(); ++i) {
            switch (data.GetTag(i)) {
            case CvFFDInteger:
                out.push_back(data.GetInteger(i));
                break;
            case CvFFDReal:
                out.push_back(data.GetReal(i));
                break;
            case CvFFDDefault:
                out.push_back(0.0);
                break;
            default:
                out.push_back(std::numeric_limits<double>::quiet_NaN());
            }
        }
        return out;
    }
    std::string Text(unsigned de, unsigned i) const { return file.GetParameters(de).GetString(i); }
    std::string Label(unsigned de) const { return Entry(de).entityLabel.c_str(); }

    CvIgesFile file;
    CvNlibIgesCreator creator{file, kTolerance};
};

inline void ExpectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected,
                             double tolerance = 1e-12) {
    ASSERT_EQ(actual.size(), expected.size());
    for (unsigned i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "value " << i;
}
