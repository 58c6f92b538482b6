// The page's side of the game, run before it starts: the options the page's address may
// set, the data folder kept in the browser's storage (IndexedDB), the phone shell
// (fullscreen on the first tap, audio unlocked by it, audio paused with the page), the
// end of a run, and frame timings for measurement.
(function () {
  'use strict';
  var DATA_ROOT = '/persist';
  var REPORT = '/tmp/report.json';
  var query = new URLSearchParams(location.search);
  var touchDevice = (window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;

  // The address may set a few options, each checked here: nothing in it names a file or
  // reaches the game's command line as it stands.
  function flag(name) {
    if (!query.has(name)) return null;
    var value = query.get(name);
    return value !== '0' && value !== 'false' && value !== 'no';
  }
  function whole(name, min, max) {
    if (!query.has(name)) return null;
    var text = query.get(name);
    if (!/^\d{1,10}$/.test(text) || Number(text) < min || Number(text) > max) {
      console.warn('crystal-guard: ignoring ?' + name + '=' + text + ' (a whole number from ' + min + ' to ' + max + ')');
      return null;
    }
    return String(Number(text));
  }
  var args = ['--data-dir', DATA_ROOT + '/crystal-guard', '--report', REPORT];
  if (flag('autoplay')) args.push('--autoplay');
  var levels = whole('levels', 1, 30);
  if (levels) args.push('--levels', levels);
  var seed = whole('seed', 0, 4294967295);
  if (seed) args.push('--seed', seed);
  var frames = whole('frames', 1, 100000000);
  if (frames) args.push('--frames', frames);
  var touch = flag('touch');
  if (touch === null ? touchDevice : touch) args.push('--touch');
  Module.arguments = args;

  // The data folder lives in memory and is copied from IndexedDB before the game starts,
  // and back after every commit of the preference store and when the page is hidden.
  var storage = { restored: null, syncs: 0, failures: 0, running: false, again: false, mounted: false };
  Module.cgStorage = storage;
  function listFiles(dir) {
    var out = {};
    try {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) Object.assign(out, listFiles(path));
        else out[path] = stat.size;
      });
    } catch (e) { /* a folder not made yet lists as empty */ }
    return out;
  }
  Module.cgDataFiles = function () { return listFiles(DATA_ROOT); };
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(DATA_ROOT);
    try {
      FS.mount(IDBFS, {}, DATA_ROOT);
      storage.mounted = true;
    } catch (e) {
      console.error('crystal-guard: no browser storage (' + e + '); progress lasts only while the page is open');
      return;
    }
    addRunDependency('cg-restore');
    FS.syncfs(true, function (err) {
      if (err) console.error('crystal-guard: cannot read the saved progress from the browser storage:', err);
      storage.restored = listFiles(DATA_ROOT);
      removeRunDependency('cg-restore');
    });
  });
  Module.cgSyncData = function () {
    if (!storage.mounted) return;
    if (storage.running) {
      storage.again = true;  // one more copy once this one is done takes every change
      return;
    }
    storage.running = true;
    FS.syncfs(false, function (err) {
      storage.running = false;
      if (err) {
        storage.failures++;
        console.error('crystal-guard: saving to the browser storage failed:', err);
      } else {
        storage.syncs++;
      }
      if (storage.again) {
        storage.again = false;
        Module.cgSyncData();
      }
    });
  };
  window.addEventListener('pagehide', function () { Module.cgSyncData(); });

  // The run is over (autoplay or --frames ran out): its report goes to the console.
  Module.cgRunEnded = function (status) {
    var report = null;
    try {
      report = FS.readFile(REPORT, { encoding: 'utf8' });
    } catch (e) { /* no report was written */ }
    if (report) console.log('crystal-guard report: ' + report.replace(/\s*\n\s*/g, ' '));
    console.log('crystal-guard run ended with status ' + status);
    Module.cgExitStatus = status;
    document.documentElement.setAttribute('data-run-ended', String(status));
    var ended = document.getElementById('ended');
    if (ended) {
      document.getElementById('ended-text').textContent = status === 0 ? '本局结束 · The run is over' :
        '游戏出错了 · The game stopped with an error (' + status + ')';
      ended.classList.add('shown');
    }
  };

  // The phone shell: the first tap goes fullscreen (sideways where the browser allows it)
  // and unlocks the audio, which browsers keep silent until a person touches the page.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function firstGesture() {
    window.removeEventListener('pointerup', firstGesture, true);
    window.removeEventListener('touchend', firstGesture, true);
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
    var root = document.documentElement;
    if (touchDevice && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () { /* the browser keeps its own window: the game still runs */ });
    }
  }
  window.addEventListener('pointerup', firstGesture, true);
  window.addEventListener('touchend', firstGesture, true);
  // A hidden page pauses the game (its frames stop) and its sound.
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else ctx.resume();
  });

  // Frame timings, for measuring: the time between frames and the time each took.
  var timings = { intervals: [], busy: [], last: 0, start: 0, frames: 0 };
  var KEEP = 3600;
  Module.preMainLoop = function () {
    var now = performance.now();
    if (timings.last) timings.intervals.push(now - timings.last);
    timings.last = timings.start = now;
    if (timings.intervals.length > KEEP) timings.intervals.shift();
  };
  Module.postMainLoop = function () {
    timings.frames++;
    timings.busy.push(performance.now() - timings.start);
    if (timings.busy.length > KEEP) timings.busy.shift();
  };
  Module.cgFrameCount = function () { return timings.frames; };
  Module.cgFrameTimings = function (reset) {
    var copy = { intervals: timings.intervals.slice(), busy: timings.busy.slice() };
    if (reset) {
      timings.intervals.length = 0;
      timings.busy.length = 0;
    }
    return copy;
  };
})();
