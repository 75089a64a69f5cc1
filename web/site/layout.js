// The screen's size on the page: whole device pixels per pixel of the
// screen, as many as the stage holds, at a place of whole device pixels, so
// that every stroke is as wide as every other. It is fitted again whenever
// the stage's size changes (a panel shown or hidden, the window resized,
// full screen) or the device pixel ratio does. A dense screen too small for
// two device pixels per pixel (a phone) has the picture fitted instead.
'use strict';

(window.orreryPage = window.orreryPage || {}).layout = ({ stage, canvas, fullScreenButton }) => {
  // CSS pixels per pixel of the screen for a stage of width x height.
  function scaleFor(width, height, ratio) {
    const devicePixels = Math.min((width * ratio) / 640, (height * ratio) / 400);
    if (devicePixels >= 2 || (devicePixels >= 1 && ratio < 2)) return Math.floor(devicePixels) / ratio;
    return Math.max(0.1, Math.min(width / 640, height / 400));
  }
  const onDevicePixels = (cssPx, ratio) => Math.round(cssPx * ratio) / ratio;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const scale = scaleFor(width, height, ratio);
    canvas.style.width = `${640 * scale}px`;
    canvas.style.height = `${400 * scale}px`;
    canvas.style.left = `${onDevicePixels((width - 640 * scale) / 2, ratio)}px`;
    canvas.style.top = `${onDevicePixels((height - 400 * scale) / 2, ratio)}px`;
  }
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  // A change of the ratio (browser zoom, a window moved to another monitor)
  // need not change the stage's size in CSS pixels: the canvas' size in
  // device pixels tells it where the browser can (not Firefox), the media
  // query elsewhere.
  let devicePixels = '';
  try {
    new ResizeObserver(([entry]) => {
      const [size] = entry.devicePixelContentBoxSize || [];
      const now = size ? `${size.inlineSize}x${size.blockSize}@${window.devicePixelRatio}` : '';
      if (now !== devicePixels) {
        devicePixels = now;
        fit();
      }
    }).observe(canvas, { box: 'device-pixel-content-box' });
  } catch (error) {
    // The media query below still tells.
  }
  function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  }
  watchRatio();

  // The page's full screen: only the screen (and a phone's key row), at the
  // largest whole scale. Esc stays the program's where the browser lets a
  // page keep it (held down, it still leaves full screen).
  if (!document.fullscreenEnabled) {
    fullScreenButton.hidden = true;
  } else {
    fullScreenButton.addEventListener('click', () => {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
      }, () => {});
    });
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      fit();
    });
  }
  fit();
  return { fit };
};
