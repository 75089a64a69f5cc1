// The page inside another site's frame (an address with ?embed): only the
// screen, sized to the frame, with the sound and full-screen controls.
'use strict';

(window.orreryPage = window.orreryPage || {}).embedded = new URLSearchParams(location.search).has('embed');
if (window.orreryPage.embedded) document.documentElement.classList.add('embed');
