// The settings that a web page's address gives, as ?sound=off&volume=20.
#pragma once

namespace orrery {

// Takes into the environment, before the first program reads its settings,
// each setting of the table that an address may give and the address gives
// (its key is the name after ORRERY_, in small letters). A value that the
// setting does not take, or one that names a file to write, is left out of
// the run and of the address, and the page tells its refusal once, so that
// the disk runs as if it had not been there.
void take_address_settings();

}  // namespace orrery
