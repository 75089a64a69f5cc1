// The page's sound: one audio context, started by the first key or click as
// browsers require and asleep while no output of the module holds it; the
// Sound switch (kept in the browser's storage) and its note; and the buffers
// and notes the module plays, recorded for the tests.
'use strict';

(window.orreryPage = window.orreryPage || {}).sound = ({ button, note: soundNote }) => {
  let audio = null;
  let master = null;
  let soundOn = orreryStorage.localGet('orrery-sound') !== 'off';
  const sources = new Map();
  let nextHandle = 1;
  const notes = [];
  try {
    audio = new AudioContext({ sampleRate: 48000 });
  } catch (error) {
    try {
      audio = new AudioContext();
    } catch (again) {
      audio = null;
    }
  }
  // The context runs only while an output of the module holds it: an idle
  // context costs the browser an audio thread that wakes hundreds of times
  // a second. Once it has run (the browser lets the page sound), the next
  // output wakes it again; its clock stands still while it sleeps.
  let audioAllowed = false;
  let audioHeld = false;
  let releaseTimer = 0;
  function settleAudio() {
    clearTimeout(releaseTimer);
    if (!audio || !audioAllowed) return;
    if (audioHeld) {
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      return;
    }
    // Once what was stopped has died away.
    releaseTimer = setTimeout(() => {
      if (!audioHeld && audio.state === 'running') audio.suspend().catch(() => {});
    }, 20);
  }
  if (audio) {
    master = audio.createGain();
    master.gain.value = soundOn ? 1 : 0;
    master.connect(audio.destination);
    audio.addEventListener('statechange', () => {
      if (audio.state === 'running') {
        for (const { note, since } of waking.splice(0)) note.wokeAfterMs = performance.now() - since;
      }
      if (audio.state === 'running' && !audioAllowed) {
        audioAllowed = true;
        settleAudio();
      }
      showSound();
    });
    audioAllowed = audio.state === 'running';
    settleAudio();
  }
  // The first key or click lets the page sound, where the browser waits for
  // one; a browser that still keeps it silent a moment after is said to.
  let audioAsked = false;
  function startAudio() {
    if (!audio || audioAllowed) return;
    audio.resume().catch(() => {});
    if (audioAsked) return;
    audioAsked = true;
    setTimeout(showSound, 1000);
  }
  function audioHold() {
    audioHeld = true;
    settleAudio();
  }
  function audioRelease() {
    audioHeld = false;
    settleAudio();
  }
  window.addEventListener('pointerdown', startAudio);
  function showSound() {
    button.textContent = soundOn ? 'Sound: on' : 'Sound: off';
    button.setAttribute('aria-pressed', String(soundOn));
    if (!audio) {
      soundNote.textContent = 'This browser has no sound for the page.';
      soundNote.hidden = false;
    } else if (audioAllowed || !soundOn) {
      soundNote.hidden = true;
    } else {
      soundNote.textContent = audioAsked && !audioAllowed ? 'This browser has not let the page sound.'
        : 'Sound starts with your first key or click.';
      soundNote.hidden = false;
    }
  }
  // One switch: the button and a program's own (carols' Space) turn it.
  function turnSound(on) {
    soundOn = on;
    orreryStorage.localSet('orrery-sound', soundOn ? 'on' : 'off');
    if (master) master.gain.setValueAtTime(soundOn ? 1 : 0, audio.currentTime);
    showSound();
  }
  button.addEventListener('click', () => turnSound(!soundOn));
  showSound();
  function audioNowMs() {
    return audio && audioAllowed ? audio.currentTime * 1000 : -1;
  }
  // Where the last buffers were asked for and where they went on the clock.
  let lastStartMs = 0;
  const buffers = [];
  const waking = []; // notes placed while the clock stood still
  function audioPlay(samples, startMs) {
    const buffer = audio.createBuffer(1, samples.length, 48000);
    buffer.copyToChannel(samples, 0);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    const gain = audio.createGain();
    source.connect(gain);
    gain.connect(master);
    const handle = nextHandle++;
    sources.set(handle, { source, gain });
    source.onended = () => {
      sources.delete(handle);
      gain.disconnect();
    };
    // A negative start: the clock's present, read as the buffer starts.
    const startsAt = startMs < 0 ? audio.currentTime : Math.max(startMs / 1000, audio.currentTime);
    source.start(startsAt);
    lastStartMs = startsAt * 1000;
    // A buffer placed at the clock while the clock stands still sounds once
    // the context runs again: how long that took is recorded with its note.
    const waitingSince = startMs < 0 && audio.state !== 'running' ? performance.now() : null;
    buffers.push({ requestedMs: startMs < 0 ? lastStartMs : startMs, soundsAtMs: lastStartMs, waitingSince });
    if (buffers.length > 8) buffers.shift();
    return handle;
  }
  function audioCancel(handle) {
    const playing = sources.get(handle);
    if (!playing) return;
    sources.delete(handle);
    playing.source.stop();
  }
  // What sounds now dies away over 2 ms; nothing after it sounds.
  function audioStop() {
    const now = audio.currentTime;
    for (const { source, gain } of sources.values()) {
      gain.gain.setValueAtTime(1, now);
      gain.gain.linearRampToValueAtTime(0, now + 0.002);
      source.stop(now + 0.003);
    }
    sources.clear();
  }
  function audioNote(startMs, frequencyHz, durationMs) {
    // When the audio clock sounds it: where its first buffer went.
    const first = buffers.findLast((buffer) => Math.abs(buffer.requestedMs - startMs) < 0.01);
    const note = { startMs, frequencyHz, durationMs, soundsAtMs: first ? first.soundsAtMs : null };
    if (first && first.waitingSince !== null) waking.push({ note, since: first.waitingSince });
    notes.push(note);
    if (notes.length > 20000) notes.shift();
  }
  return {
    start: startAudio, isOn: () => soundOn, turn: turnSound,
    nowMs: audioNowMs, play: audioPlay, startedMs: () => lastStartMs, cancel: audioCancel, stop: audioStop,
    note: audioNote, hold: audioHold, release: audioRelease,
    notes, state: () => (audio ? audio.state : 'none'),
  };
};
