/*
 * Holds each setting in a function-local static string, constructed on the first call that reaches
 * it, so there is no dependence on static initialisation order. Getters return a reference to that
 * same string, so a later set shows through it.
 */
#include "network/Network_Settings.h"

namespace Network::Settings {

namespace SettingsDetail {

Core::String& LocalHost() {
    static Core::String value;
    return value;
}

Core::String& BroadcastAddress() {
    static Core::String value;
    return value;
}

} // namespace SettingsDetail

void SetLocalHost(std::string_view host) {
    SettingsDetail::LocalHost() = Core::String(host);
}

const Core::String& GetLocalHost() {
    return SettingsDetail::LocalHost();
}

void SetBroadcastAddress(std::string_view address) {
    SettingsDetail::BroadcastAddress() = Core::String(address);
}

const Core::String& GetBroadcastAddress() {
    return SettingsDetail::BroadcastAddress();
}

} // namespace Network::Settings
