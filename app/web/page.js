// The page around the game: the loading bar, the saved progress in the browser's storage,
// settings from the address, sound after the first touch and silence while the tab is hidden.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var dataFolder = '/libsdl';  // where SDL keeps the game's preference folder in the page

  Module['canvas'] = document.getElementById('canvas');
  Module['maxPixelRatio'] = 2;
  Module['arguments'] = Module['arguments'] || [];
  Module['preRun'] = Module['preRun'] || [];
  Module['postRun'] = Module['postRun'] || [];

  function show(text) {
    if (!loading.classList.contains('gone')) status.textContent = text;
  }

  // The preloader reports "Downloading data... (done/total)".
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      var share = Number(m[2]) > 0 ? Number(m[1]) / Number(m[2]) : 0;
      fill.style.width = Math.round(share * 100) + '%';
      show('Loading ' + Math.round(share * 100) + '%');
    } else if (text) {
      show(text.replace(/\.\.\.$/, '…'));
    }
  };
  var firstError = true;
  Module['printErr'] = function (text) {
    console.error(text);
    if (firstError) show(text);  // a start that fails says why: its first line is the cause
    firstError = false;
  };
  Module['onQuit'] = function () {
    loading.classList.remove('gone');
    fill.parentNode.style.display = 'none';
    status.textContent = 'The game has ended. Reload the page to play again.';
  };

  // Settings the desktop takes from its command line or environment come from the address:
  // ?NEON_VOLLEY_ADS_FILL=0.5, ?ads-fill=0.5&level=3&autoplay. Only those that make sense in
  // a page are taken; the game checks their values as it does on the desktop.
  var pageOptions = ['level', 'autoplay', 'scene', 'ads-fill', 'ads-delay', 'ads-fail'];
  var pageVariables = ['NEON_VOLLEY_ADS_FILL', 'NEON_VOLLEY_ADS_DELAY', 'NEON_VOLLEY_ADS_FAIL'];
  var variables = {};
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (pageVariables.indexOf(key) >= 0) {
      variables[key] = value;
    } else if (pageOptions.indexOf(key) >= 0) {
      Module['arguments'].push('--' + key);
      if (key !== 'autoplay') Module['arguments'].push(value);
    } else {
      console.warn('Neon Volley: the address setting "' + key + '" is not one the page takes; ignored');
    }
  });
  Module['preRun'].push(function () {
    for (var key in variables) ENV[key] = variables[key];
  });

  // The data folder lives in IndexedDB: loaded before the game starts, written back after
  // every change to a file in it. The write-back waits for the end of the current task, so a
  // save's temporary file is renamed before it is looked at; a change during a write-back (which
  // may make it fail) is written by another one.
  var writing = false, dirty = false, timer = 0, reported = false;
  function storageFailed(what, err) {
    if (reported) return;
    reported = true;
    console.error('Neon Volley: ' + what + ' (' + err + ')');
  }
  function writeBack() {
    timer = 0;
    if (writing || !dirty) return;
    dirty = false;
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err && !dirty) {
        storageFailed('the browser storage refused the saved progress; trying again at the next save', err);
      } else if (!err) {
        reported = false;
      }
      if (dirty) writeBack();
    });
  }
  function changed() {
    dirty = true;
    if (!timer && !writing) timer = setTimeout(writeBack, 0);
  }
  function inDataFolder(path) {
    return typeof path === 'string' && path.indexOf(dataFolder + '/') === 0;
  }
  function watchDataFolder() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 && inDataFolder(stream.path);
      var result = close.apply(this, arguments);
      if (written) changed();
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (inDataFolder(from) || inDataFolder(to)) changed();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (inDataFolder(path)) changed();
      return result;
    };
    FS.rmdir = function (path) {
      var result = rmdir.apply(this, arguments);
      if (inDataFolder(path)) changed();
      return result;
    };
  }
  Module['preRun'].push(function () {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('saved-progress');
    show('Loading your progress…');
    FS.syncfs(true, function (err) {
      if (err) storageFailed('the saved progress could not be read from the browser storage; this visit starts afresh', err);
      watchDataFolder();
      removeRunDependency('saved-progress');
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        if (!granted) console.info('Neon Volley: the browser may clear the saved progress when it runs short of space');
      }, function () {});
    }
  });

  // The level files come packed apart (pack_levels.py): unpacked into the assets folder before
  // the game starts. Without them there is no game, so a failure stops here and says why.
  Module['preRun'].push(function () {
    addRunDependency('levels');
    var failed = function (why) {
      show('The levels could not be loaded (' + why + '). Reload the page to try again.');
      console.error('Neon Volley: the levels could not be loaded: ' + why);
    };
    if (typeof DecompressionStream === 'undefined') {
      failed('this browser cannot unpack them; a newer one can');
      return;
    }
    fetch('neon-volley-levels.json.gz').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var text = response.body.pipeThrough(new DecompressionStream('gzip'));
      return new Response(text).json();
    }).then(function (files) {
      FS.mkdirTree('/assets/Levels');
      for (var name in files) {
        if (!/^[\w.-]+$/.test(name)) throw new Error('a level file named "' + name + '"');
        FS.writeFile('/assets/Levels/' + name, files[name]);
      }
      removeRunDependency('levels');
    }).catch(function (err) {
      failed(err && err.message ? err.message : String(err));
    });
  });

  // The loading screen goes with the first frame the game draws; a start that ended at once
  // (a bad setting in the address) leaves its message up instead.
  Module['postRun'].push(function () {
    if (!Browser.mainLoop.func) {
      fill.parentNode.style.display = 'none';
      return;
    }
    requestAnimationFrame(function () {
      loading.classList.add('gone');
      console.info('Neon Volley: first frame ' + Math.round(performance.now()) + ' ms after the page opened');
      watchFrameRate();
    });
  });

  // A screen too slow for the capped pixel ratio gets fewer pixels: the ratio steps down (1.5,
  // then 1) while the frame rate stays under 50 for two seconds. It never steps up again, so it
  // cannot swing; the seconds after a step, a return to the tab or a pause are not counted.
  Module['adaptPixelRatio'] = true;
  function watchFrameRate() {
    var steps = [1.5, 1], frames = 0, since = 0, last = 0, settleUntil = performance.now() + 1000;
    function tick(now) {
      if (now - last > 250) settleUntil = Math.max(settleUntil, now + 500);
      last = now;
      if (now < settleUntil) {
        frames = 0;
        since = now;
      } else if (++frames, now - since >= 2000) {
        var fps = (frames * 1000) / (now - since);
        var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
        var drawn = Math.min(ratio, Module['maxPixelRatio'] || ratio);
        while (steps.length && steps[0] >= drawn) steps.shift();
        if (fps < 50 && steps.length && Module['adaptPixelRatio']) {
          Module['maxPixelRatio'] = steps.shift();
          console.info('Neon Volley: ' + fps.toFixed(0) + ' frames a second; drawing at pixel ratio ' +
                       Module['maxPixelRatio'] + ' from now on');
          window.dispatchEvent(new Event('resize'));
          settleUntil = now + 1000;
        }
        frames = 0;
        since = now;
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }

  // Phone browsers start sound only from a touch or a key (a touchstart is not enough), and the
  // game keeps silent while its tab is hidden; the frames stop by themselves then.
  var soundAllowed = false;
  function audioContext() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  }
  function allowSound() {
    var ctx = audioContext();
    if (!ctx || document.hidden) return;
    if (ctx.state === 'suspended') ctx.resume();
    soundAllowed = true;
  }
  // A phone plays full screen and upright from the first touch on (a touch is needed to ask);
  // a player who leaves full screen is not asked again.
  var askedFullScreen = false;
  function fullScreen() {
    if (askedFullScreen || !matchMedia('(pointer: coarse)').matches) return;
    askedFullScreen = true;
    var page = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !page.requestFullscreen) return;
    page.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  }
  document.addEventListener('touchend', fullScreen, true);
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, allowSound, true);
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
    } else if (ctx && soundAllowed) {
      ctx.resume();
    }
  });

  // No page zoom, scroll or text selection under the finger (Safari's pinch, double-tap zoom).
  ['gesturestart', 'gesturechange', 'dblclick', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
})();
