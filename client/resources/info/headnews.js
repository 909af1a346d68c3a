// The head-news page: the numbered tabs show one analysis item at a time,
// by mouse-over or every five seconds on their own.
(function () {
  var current = 0;
  var timer = null;

  function parts() {
    var box = document.getElementById('headnews');
    if (!box) return null;
    var ol = box.getElementsByTagName('ol')[0];
    var ul = box.getElementsByTagName('ul')[0];
    if (!ol || !ul) return null;
    var items = [];
    for (var n = ul.firstChild; n; n = n.nextSibling) if (n.nodeName === 'LI') items.push(n);
    return { tabs: ol.getElementsByTagName('li'), items: items };
  }

  function show(k) {
    var p = parts();
    if (!p || p.items.length === 0) return;
    current = k % p.items.length;
    p.items[0].parentNode.className = 'switching';
    for (var i = 0; i < p.tabs.length; i++) p.tabs[i].className = i === current ? 'active' : '';
    for (var j = 0; j < p.items.length; j++) p.items[j].className = j === current ? 'shown' : '';
  }

  function start() {
    var p = parts();
    if (!p) return;
    for (var i = 0; i < p.tabs.length; i++) {
      (function (k) {
        p.tabs[k].onmouseover = function () {
          if (timer) clearInterval(timer);
          timer = null;
          show(k);
        };
        p.tabs[k].onmouseout = function () {
          if (!timer) timer = setInterval(function () { show(current + 1); }, 5000);
        };
      })(i);
    }
    show(0);
    timer = setInterval(function () { show(current + 1); }, 5000);
  }

  if (window.addEventListener) window.addEventListener('load', start, false);
  else if (window.attachEvent) window.attachEvent('onload', start);
})();
