/*
 * Subscribes to the toggle on its own object when it wakes and, at each change, shows one of two
 * nodes and hides the other.
 */
#include "screens/widgets/setting_toggle.h"

#include "engine/reflect/reflect.h"

void SettingToggle::Awake() {
    Behaviour::Awake();
    _toggle = GetComponent<Engine::UI::Toggle>();
    if (_toggle) _toggle->onValueChanged.AddListener(this, &SettingToggle::OnValueChange);
}

void SettingToggle::OnValueChange(bool /*value*/) {
    // The passed value is ignored: Refresh reads the toggle itself, so it gives the same look when
    // called directly.
    Refresh();
}

void SettingToggle::Refresh() {
    // Null before Awake, or on an object without a toggle.
    if (!_toggle) return;
    const bool on = _toggle->isOn();
    if (onNode) onNode->SetActive(on);
    if (offNode) offNode->SetActive(!on);
}

ENGINE_REFLECT(SettingToggle) {
    Engine::Class<SettingToggle, Engine::Behaviour>("SettingToggle")
        .Field("onNode", &SettingToggle::onNode)
        .Field("offNode", &SettingToggle::offNode)
        .Field("_toggle", &SettingToggle::_toggle)
        .Method("OnValueChange", &SettingToggle::OnValueChange, {"value"})
        .Method("Refresh", &SettingToggle::Refresh);
}
