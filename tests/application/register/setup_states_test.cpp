/*
 * Checks the value types behind the register's setup and settings screens, without a database or
 * event loop. DeviceSelection and ConfigStoreInfoState give back changed copies and leave the
 * original alone, so comparing an old state with a new one is meaningful. The tests fix what
 * counts as equal, how copyWith tells "not given" from "given as none", and the exact text of
 * describe.
 */
#include <gtest/gtest.h>

#include "application/register/config_store_info_cubit.h"
#include "application/register/setting_cubit.h"

namespace pos {
namespace {

PeripheralDto usb(int64_t product, const std::string& name) {
    return PeripheralDto{.nameRM = name, .productIdRM = product, .vendorIdRM = 1};
}

StoreDto store(int64_t id, const std::string& name) { return StoreDto{.idRM = id, .nameRM = name}; }

TEST(DeviceSelectionTest, KeepsTheOrderOfTickingAndEachDeviceOnce) {
    const DeviceSelection empty;
    // The drawer is added twice, but it keeps its first place and appears once.
    const DeviceSelection two = empty.with(usb(2, "Drawer")).with(usb(1, "Scanner")).with(usb(2, "Drawer"));
    ASSERT_EQ(two.devices().size(), 2u);
    EXPECT_EQ(two.devices()[0].nameRM, "Drawer");
    EXPECT_EQ(two.devices()[1].nameRM, "Scanner");
    EXPECT_TRUE(empty.empty()) << "a new set each time; the old one stays";
    EXPECT_EQ(two.without(usb(2, "Drawer")).devices().size(), 1u);
    // Removing a device that is not in the set gives an equal set, not an error.
    EXPECT_EQ(two.without(usb(3, "Other")), two);
    EXPECT_NE(two, empty.with(usb(1, "Scanner")).with(usb(2, "Drawer"))) << "the order is part of the set";
}

TEST(ConfigStoreInfoStateTest, CopyWithLeavesWhatIsNotGivenAndClearsWhatIsGivenAsNone) {
    ConfigStoreInfoState state;
    state = state.copyWith(DeviceSelection{}.with(usb(1, "Scanner")), store(2, "本店"), std::string("001"));
    // Arguments left out keep their values, just like a bare std::nullopt for the devices.
    const ConfigStoreInfoState kept = state.copyWith(std::nullopt);
    EXPECT_EQ(kept, state);
    // An empty optional of the field's own type counts as given and clears the field, unlike a
    // bare std::nullopt.
    const ConfigStoreInfoState cleared =
        state.copyWith(std::nullopt, std::optional<StoreDto>{}, std::optional<std::string>{});
    EXPECT_FALSE(cleared.store.has_value());
    EXPECT_FALSE(cleared.posNo.has_value());
    EXPECT_EQ(cleared.selectedDevices, state.selectedDevices);
    EXPECT_NE(state.as(ConfigStoreInfoState::Variant::loading), state) << "the variant counts";
    // The id is still 2 and only the name differs, which is enough to make the states unequal.
    EXPECT_NE(state.copyWith(std::nullopt, store(2, "別店")), state) << "the store compares by its values";
}

TEST(ConfigStoreInfoStateTest, TextForms) {
    ConfigStoreInfoState state;
    EXPECT_EQ(state.describe(), "ConfigStoreInfoState.initial(selectedDevices: {}, store: null, posNo: null)");
    // The bare std::nullopt for the store leaves it unset, so the text still shows null there
    // while posNo is filled in.
    state = state.copyWith(std::nullopt, std::nullopt, std::string("007")).as(ConfigStoreInfoState::Variant::loading);
    EXPECT_EQ(state.describe(), "ConfigStoreInfoState.loading(selectedDevices: {}, store: null, posNo: 007)");
    EXPECT_EQ(SettingState{}.describe(), "SettingState.initials(selectedDevice: {})");
    EXPECT_EQ((SettingState{SettingState::Variant::reloadUsbDevice, {}}).describe(),
              "SettingState.reloadUsbDevice(selectedDevice: {})");
}

}  // namespace
}  // namespace pos
