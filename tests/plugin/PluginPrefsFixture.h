// A fresh host with a fixed clock, the record back at its defaults, and a preferences object
// driven through its life cycle as the plug-in object drives it.
#pragma once

#include "PrefsFixture.h"
#include "vx/vxPrefs.h"
#include "vxGlobals.h"

namespace plugin_test {

class PluginPrefsTest : public testing_support::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        vxg = vxGlobals();
    }
    void TearDown() override {
        vxg = vxGlobals();
        PrefsTest::TearDown();
    }
};

}  // namespace plugin_test
