// The settings that a web page's address gives, as ?sound=off&volume=20.
#pragma once

namespace orrery {

// Takes into the environment, before the first program reads its settings,
// each setting of the table that an address may give and the address gives
// (its key is the last part of its name, in small letters). A value that
// the setting does not take is left out, and the page shows its refusal
// once, so that the disk runs as if it were not there.
void take_address_settings();

}  // namespace orrery
