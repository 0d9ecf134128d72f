// The game's persistent-data folder in the browser: the folder lives in the page's memory
// file system, filled from IndexedDB before the program starts, and copied back whole in one
// IndexedDB transaction at each commit (Engine::PersistentStorage::Commit), so storage always
// holds the folder as one finished commit left it. Commits finish in the order they were made.
Module['preRun'] = Module['preRun'] || [];
Module['hotelStorage'] = (function () {
  var FOLDER = '/persistent';
  var DB_NAME = 'hotel';
  var STORE = 'files';
  var db = null;
  var refusal = null;
  var reported = false;
  var pending = 0;  // commits made and not yet finished
  var KEPT = 1000;
  var stats = {
    commits: 0,     // finished
    commitMs: [],   // each finished commit, from the call to the end of its transaction
    callMs: [],     // each commit's time holding the page (copying the folder, queuing)
  };
  function keep(list, value) {
    if (list.length < KEPT) {
      list.push(value);
    }
  }

  function report() {
    if (refusal === null || reported || !runtimeInitialized) {
      return;
    }
    reported = true;
    Module['ccall']('HotelStorageRefused', null, ['string'], [refusal]);
  }

  function refuse(reason) {
    if (refusal === null) {
      refusal = String(reason && reason.name ? reason.name + ': ' + reason.message : reason);
    }
    report();
  }

  function files(folder, list) {
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') {
        return;
      }
      var path = folder + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) {
        files(path, list);
      } else if (FS.isFile(mode)) {
        list.push([path, FS.readFile(path)]);
      }
    });
    return list;
  }

  function open(done) {
    var request;
    try {
      request = indexedDB.open(DB_NAME, 1);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function () {
      request.result.createObjectStore(STORE);
    };
    request.onsuccess = function () {
      done(null, request.result);
    };
    request.onerror = function (e) {
      e.preventDefault();
      done(request.error || 'the storage cannot be opened');
    };
    request.onblocked = function () {
      done('the storage is held by another page');
    };
  }

  // Fills the folder from storage before main() runs.
  function load() {
    FS.mkdirTree(FOLDER);
    ENV['XDG_DATA_HOME'] = FOLDER;
    addRunDependency('hotel-storage');
    var finished = false;
    function finish(error) {
      if (finished) {
        return;
      }
      finished = true;
      if (error) {
        refuse(error);
      }
      removeRunDependency('hotel-storage');
    }
    if (typeof indexedDB === 'undefined') {
      return finish('this browser has no IndexedDB');
    }
    open(function (error, opened) {
      if (error) {
        return finish(error);
      }
      db = opened;
      try {
        var read = db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
        read.onsuccess = function () {
          var cursor = read.result;
          if (!cursor) {
            return finish(null);
          }
          var path = String(cursor.key);
          if (path.indexOf(FOLDER + '/') === 0) {
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, new Uint8Array(cursor.value));
          }
          cursor.continue();
        };
        read.onerror = function (e) {
          e.preventDefault();
          finish(read.error);
        };
      } catch (e) {
        finish(e);
      }
    });
  }

  // Each commit is a transaction of its own, made at the call with the folder as it is then.
  // IndexedDB runs transactions on one store in the order they were made, so the last commit
  // made is the one storage keeps, even when the page is left while earlier ones still run.
  function commit() {
    if (!db) {
      return;  // refused at the start: the folder stays in memory
    }
    pending++;
    var started = performance.now();
    var ended = false;
    function end(error) {
      if (ended) {
        return;
      }
      ended = true;
      pending--;
      if (error) {
        refuse(error);
      } else {
        stats.commits++;
        keep(stats.commitMs, performance.now() - started);
      }
    }
    var transaction = null;
    try {
      transaction = db.transaction(STORE, 'readwrite', {durability: 'strict'});
      transaction.oncomplete = function () {
        end(null);
      };
      transaction.onabort = function () {
        end(transaction.error || 'the storage dropped the commit');
      };
      var store = transaction.objectStore(STORE);
      store.clear();
      files(FOLDER, []).forEach(function (file) {
        store.put(file[1], file[0]);
      });
      // Commits now rather than when the page next idles: a page being left has no later.
      if (transaction.commit) {
        transaction.commit();
      }
    } catch (e) {
      // Half a commit (the store cleared, a file not put) must not reach storage.
      if (transaction) {
        try {
          transaction.abort();
        } catch (ignored) {
          // already finished: nothing of it was kept
        }
      }
      end(e);
    }
    keep(stats.callMs, performance.now() - started);
  }

  Module['preRun'].push(load);
  Module['onRuntimeInitialized'] = (function (previous) {
    return function () {
      report();
      if (previous) {
        previous();
      }
    };
  })(Module['onRuntimeInitialized']);

  return {
    folder: FOLDER,
    commit: commit,
    stats: stats,
    refused: function () {
      return refusal;
    },
    // Whether a commit is under way: the last change may not be in storage yet.
    busy: function () {
      return pending > 0;
    },
  };
})();
