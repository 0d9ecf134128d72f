// Starts the game in the page: checks that the browser can run it, downloads the program and
// its packed assets with a bar of the bytes fetched, then hands them to the program, which
// shows the game's own splash. Sound is let out at the first touch, click or key, which still
// reaches the game. The service worker keeps the files for starting without a network.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');

  function say(text) {
    message.textContent = text;
  }

  function fail(text) {
    document.getElementById('bar').classList.add('hidden');
    loading.classList.remove('hidden');
    say(text);
  }

  function hasWebGl() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext &&
                (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the hotel: it has no WebAssembly. ' +
         'A current Chrome, Firefox or Safari can.');
    return;
  }
  if (!hasWebGl()) {
    fail('This browser cannot draw the hotel: WebGL is off or missing. ' +
         'Turn on hardware acceleration, or try a current Chrome, Firefox or Safari.');
    return;
  }

  // The page itself never scrolls, zooms or opens a menu over the game.
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  ['gesturestart', 'gesturechange', 'gestureend'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // Browsers hold sound back until the player touches the page. Listening in the capture phase
  // without stopping the event lets that first touch act in the game as well.
  function letSoundOut() {
    var sdl = window.Module && Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown', 'pointerup', 'click'].forEach(function (type) {
    window.addEventListener(type, letSoundOut, {capture: true, passive: true});
  });

  function progress(fetched, total) {
    fill.style.width = (total > 0 ? Math.min(100, 100 * fetched / total) : 0) + '%';
    say('Loading… ' + (fetched / 1048576).toFixed(1) + ' of ' +
        (total / 1048576).toFixed(1) + ' MB');
  }

  // Reads a file to the end, telling `onBytes` of each piece.
  function download(name, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var pieces = [];
      var length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            pieces.forEach(function (piece) {
              whole.set(piece, at);
              at += piece.length;
            });
            return whole.buffer;
          }
          pieces.push(step.value);
          length += step.value.length;
          onBytes(step.value.length);
          return next();
        });
      }
      return next();
    });
  }

  var timing = window.hotelTiming = {navigationStart: 0, downloaded: 0, started: 0, firstFrame: 0};

  fetch('files.json').then(function (response) {
    if (!response.ok) {
      throw new Error('files.json: ' + response.status);
    }
    return response.json();
  }).then(function (list) {
    var total = list.files['hotel.wasm'] + list.files['hotel.data'];
    var fetched = 0;
    function onBytes(count) {
      fetched += count;
      progress(fetched, total);
    }
    progress(0, total);
    return Promise.all([download('hotel.wasm', onBytes), download('hotel.data', onBytes)]);
  }).then(function (files) {
    timing.downloaded = performance.now();
    say('Starting…');
    var wasm = files[0];
    var data = files[1];
    var Module = window.Module = window.Module || {};
    Module['canvas'] = canvas;
    Module['instantiateWasm'] = function (imports, done) {
      WebAssembly.instantiate(wasm, imports).then(function (result) {
        wasm = null;
        done(result.instance, result.module);
      }, function (e) {
        fail('The hotel could not start: ' + e);
      });
      return {};
    };
    Module['getPreloadedPackage'] = function () {
      var buffer = data;
      data = null;
      return buffer;
    };
    Module['print'] = function (text) { console.log(text); };
    // The game's log: each line to the console at its level.
    Module['printErr'] = function (text) {
      if (/^\[error\]/.test(text)) {
        console.error(text);
      } else if (/^\[info\]/.test(text)) {
        console.log(text);
      } else {
        console.warn(text);
      }
    };
    // The program calls it once it has drawn its first frame: the splash takes over.
    Module['hotelShown'] = function () {
      timing.firstFrame = performance.now();
      loading.classList.add('hidden');
    };
    Module['hotelFailed'] = function (text) {
      fail(text);
    };
    // Hidden (another app, a locked phone) or being left is the game going to the background:
    // it saves then.
    function background(hidden) {
      if (Module['_HotelBackground']) {
        Module['_HotelBackground'](hidden ? 1 : 0);
      }
    }
    document.addEventListener('visibilitychange', function () {
      background(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function () { background(true); });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) {
        background(false);
      }
    });
    Module['onAbort'] = function (what) {
      fail('The hotel stopped: ' + what);
    };
    timing.started = performance.now();
    var script = document.createElement('script');
    script.src = 'hotel.js';
    script.onerror = function () {
      fail('hotel.js could not be loaded');
    };
    document.body.appendChild(script);
  }).catch(function (e) {
    fail('The hotel could not be downloaded (' + e.message + '). Check the connection and reload.');
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('offline start is not available: ' + e.message);
      });
    });
  }
})();
