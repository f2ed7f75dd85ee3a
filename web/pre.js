// Runs inside the game's module before it starts: the saved folders, the settings from the page's
// address, the log, the back gesture.
Module['preRun'] = Module['preRun'] || [];
Module['arguments'] = Module['arguments'] || [];

Module['preRun'].push(function () {
  // The cache and data folders live in the browser's IndexedDB. They are read in before the game
  // starts, and written back after every change the game makes (Module.hrPersist).
  FS.mkdir('/hr');
  FS.mount(IDBFS, {}, '/hr');
  ENV['HOME'] = '/hr';
  ENV['XDG_CACHE_HOME'] = '/hr/cache';
  ENV['XDG_DATA_HOME'] = '/hr/data';
  ENV['HORN_RUSH_RESOURCES'] = '/resources';
  addRunDependency('hr-saved-folders');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('horn-rush: saved folders not read: ' + error);
    }
    removeRunDependency('hr-saved-folders');
  });

  // `done` (optional) is called once what was written before the call is in IndexedDB.
  var syncing = false;
  var again = false;
  var waiting = [];
  Module['hrPersist'] = function (done) {
    if (done) {
      waiting.push(done);
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    var covered = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        console.warn('horn-rush: saved folders not written: ' + error);
      }
      covered.forEach(function (callback) { callback(); });
      if (again) {
        again = false;
        Module['hrPersist']();
      }
    });
  };

  // ?settings=ADDRESS names a settings file. Only one from the page's own site is taken: a link
  // from elsewhere must not point the game's uploads at another server.
  var named = new URLSearchParams(location.search).get('settings');
  if (named) {
    var url;
    try {
      url = new URL(named, location.href);
    } catch (e) {
      url = null;
    }
    if (!url || url.origin !== location.origin) {
      console.warn('horn-rush: settings from another site are not used: ' + named);
      return;
    }
    addRunDependency('hr-settings');
    fetch(url.href).then(function (response) {
      if (!response.ok) {
        throw new Error('HTTP ' + response.status);
      }
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile('/settings.json', new Uint8Array(bytes));
      Module['arguments'].push('--settings', '/settings.json');
    }).catch(function (error) {
      console.warn('horn-rush: settings not loaded from ' + url.href + ': ' + error);
    }).finally(function () {
      removeRunDependency('hr-settings');
    });
  }
});

// Browsers let sound start only from the end of a touch (or a click or a key), while SDL resumes
// its audio at the start of one, which a phone's browser refuses; so the page resumes it on
// those too, until it runs.
(function () {
  if (typeof document === 'undefined') {
    return;
  }
  var types = ['touchend', 'click', 'keydown'];
  function resume() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) {
      return;
    }
    if (ctx.state === 'suspended') {
      ctx.resume();
    }
    if (ctx.state === 'running') {
      types.forEach(function (type) { document.removeEventListener(type, resume, true); });
    }
  }
  types.forEach(function (type) { document.addEventListener(type, resume, true); });
})();

// The log goes to the console; its error lines as errors.
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) {
  if (/\[(\x1b\[[0-9;]*m)?(error|critical)(\x1b\[[0-9;]*m)?\]/.test(text)) {
    console.error(text);
  } else {
    console.log(text);
  }
};

// A phone's back gesture is the game's back key: each one is caught and given to the game as
// Escape, so the page itself stays.
(function () {
  if (typeof window === 'undefined' || !window.history) {
    return;
  }
  history.pushState({ hornRush: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ hornRush: true }, '');
    var init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  });
})();
