<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>LanguageModule</name>
    <message>
        <source>id</source>
        <translation>1033</translation>
    </message>
    <message>
        <source>version</source>
        <translation>0.5.r</translation>
    </message>
    <message>
        <source>name</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>129</source>
        <extracomment>
DjVu
DjVu
DjVu 文档 (*.djvu;*.djv)
.djvu;.djv
DjVu.文档
</extracomment>
        <translation>
DjVu
DjVu
DjVu Documents (*.djvu;*.djv)
.djvu;.djv
DjVu.Document
</translation>
    </message>
    <message>
        <source>200</source>
        <extracomment>书签</extracomment>
        <translation>Outline</translation>
    </message>
    <message>
        <source>201</source>
        <extracomment>现在你只需要在资源管理器中双击*.djvu和*.djv文件，就可以用Folioscope来打开它们。</extracomment>
        <translation>Now you only need to double-click *.djvu and *.djv files in your file manager to open them with Folioscope.</translation>
    </message>
    <message>
        <source>202</source>
        <extracomment>在进行文件关联时发生错误。
可能你没有足够的权限对本系统的注册表进行修改。</extracomment>
        <translation>An error occurred while associating the files.
You may not have the rights to change the file associations of this system.</translation>
    </message>
    <message>
        <source>203</source>
        <extracomment>书签</extracomment>
        <translation>Index</translation>
    </message>
    <message>
        <source>204</source>
        <extracomment>缩略图</extracomment>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>205</source>
        <extracomment>搜索结果</extracomment>
        <translation>Search Results</translation>
    </message>
    <message>
        <source>206</source>
        <extracomment>副本另存为</extracomment>
        <translation>Save Copy As</translation>
    </message>
    <message>
        <source>207</source>
        <extracomment>DjVu 文档 (*.djvu)|*.djvu|所有文件 (*.*)|*.*||</extracomment>
        <translation>DjVu Documents (*.djvu)|*.djvu|All Files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>208</source>
        <extracomment>无法将文档保存在其原始位置！</extracomment>
        <translation>The document cannot be saved in its original location!</translation>
    </message>
    <message>
        <source>209</source>
        <extracomment>在保存该文档过程中发生错误！</extracomment>
        <translation>An error occurred while saving the document!</translation>
    </message>
    <message>
        <source>210</source>
        <extracomment>文件解码错误！</extracomment>
        <translation>Error decoding the file!</translation>
    </message>
    <message>
        <source>211</source>
        <extracomment>位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||</extracomment>
        <translation>Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>212</source>
        <extracomment>导出页面</extracomment>
        <translation>Export Page</translation>
    </message>
    <message>
        <source>213</source>
        <extracomment>连接服务器失败，请检查你的网络设置。</extracomment>
        <translation>Could not connect to the server. Please check your network settings.</translation>
    </message>
    <message>
        <source>214</source>
        <extracomment>目前没有可用更新，请等待作者的下一步工作。</extracomment>
        <translation>No update is available at the moment. Please wait for the next release.</translation>
    </message>
    <message>
        <source>215</source>
        <extracomment>新版本已经发布！你想现在就更新软件吗？</extracomment>
        <translation>A new version has been released! Do you want to update now?</translation>
    </message>
    <message>
        <source>216</source>
        <extracomment>https://sourceforge.net/projects/djvu/best_release.json</extracomment>
        <translation>https://sourceforge.net/projects/djvu/best_release.json</translation>
    </message>
    <message>
        <source>217</source>
        <extracomment>https://sourceforge.net/projects/djvu/</extracomment>
        <translation>https://sourceforge.net/projects/djvu/</translation>
    </message>
    <message>
        <source>218</source>
        <extracomment>https://djvu.sourceforge.net/</extracomment>
        <translation>https://djvu.sourceforge.net/</translation>
    </message>
    <message>
        <source>219</source>
        <extracomment>https://djvu.sourceforge.net/credits.html</extracomment>
        <translation>https://djvu.sourceforge.net/credits.html</translation>
    </message>
    <message>
        <source>220</source>
        <extracomment>未找到该字符串！</extracomment>
        <translation>The text was not found!</translation>
    </message>
    <message>
        <source>221</source>
        <extracomment>正在打印，请耐心等候...</extracomment>
        <translation>Printing, please wait...</translation>
    </message>
    <message>
        <source>222</source>
        <extracomment>渲染当前页失败！</extracomment>
        <translation>Failed to render the current page!</translation>
    </message>
    <message>
        <source>223</source>
        <extracomment> 第 %d 页(共 %d 页)  </extracomment>
        <translation> Page %d (of %d)  </translation>
    </message>
    <message>
        <source>224</source>
        <extracomment>找到 %d 处匹配。</extracomment>
        <translation>Found %d matches.</translation>
    </message>
    <message>
        <source>225</source>
        <extracomment>导出文本</extracomment>
        <translation>Export Text</translation>
    </message>
    <message>
        <source>226</source>
        <extracomment>文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||</extracomment>
        <translation>Text Files (*.txt)|*.txt|All Files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>227</source>
        <extracomment>正在打印第 %d 页 (共 %d 页)，请耐心等待...</extracomment>
        <translation>Printing page %d (of %d), please wait...</translation>
    </message>
    <message>
        <source>228</source>
        <extracomment>查找</extracomment>
        <translation>Find</translation>
    </message>
    <message>
        <source>229</source>
        <extracomment>(共%d页)</extracomment>
        <translation>(of %d)</translation>
    </message>
    <message>
        <source>230</source>
        <extracomment>适合宽度</extracomment>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>231</source>
        <extracomment>适合高度</extracomment>
        <translation>Fit Height</translation>
    </message>
    <message>
        <source>232</source>
        <extracomment>适合页面</extracomment>
        <translation>Fit Page</translation>
    </message>
    <message>
        <source>233</source>
        <extracomment>实际大小</extracomment>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>234</source>
        <extracomment>拉伸</extracomment>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>235</source>
        <extracomment>亮度： %+d</extracomment>
        <translation>Brightness: %+d</translation>
    </message>
    <message>
        <source>236</source>
        <extracomment>对比度： %+d</extracomment>
        <translation>Contrast: %+d</translation>
    </message>
    <message>
        <source>237</source>
        <extracomment>伽玛值： %1.1f</extracomment>
        <translation>Gamma: %1.1f</translation>
    </message>
    <message>
        <source>238</source>
        <extracomment>  黑白(&amp;W)  </extracomment>
        <translation>  Black and &amp;White  </translation>
    </message>
    <message>
        <source>239</source>
        <extracomment>  前景  </extracomment>
        <translation>  Foreground  </translation>
    </message>
    <message>
        <source>240</source>
        <extracomment>  背景  </extracomment>
        <translation>  Background  </translation>
    </message>
    <message>
        <source>241</source>
        <extracomment>所有被选中的文件</extracomment>
        <translation>All pages</translation>
    </message>
    <message>
        <source>242</source>
        <extracomment>奇数页</extracomment>
        <translation>Odd pages</translation>
    </message>
    <message>
        <source>243</source>
        <extracomment>偶数页</extracomment>
        <translation>Even pages</translation>
    </message>
    <message>
        <source>244</source>
        <extracomment>每张纸打印一页</extracomment>
        <translation>One page per sheet</translation>
    </message>
    <message>
        <source>245</source>
        <extracomment>每张纸打印两页</extracomment>
        <translation>Two pages per sheet</translation>
    </message>
    <message>
        <source>246</source>
        <extracomment>请耐心等候...</extracomment>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>247</source>
        <extracomment>p# %d</extracomment>
        <translation>p# %d</translation>
    </message>
    <message>
        <source>248</source>
        <extracomment>亮度(&amp;B): %d</extracomment>
        <translation>&amp;Brightness: %d</translation>
    </message>
    <message>
        <source>249</source>
        <extracomment>亮度(&amp;B): %+d</extracomment>
        <translation>&amp;Brightness: %+d</translation>
    </message>
    <message>
        <source>250</source>
        <extracomment>对比度(&amp;C): %d</extracomment>
        <translation>&amp;Contrast: %d</translation>
    </message>
    <message>
        <source>251</source>
        <extracomment>对比度(&amp;C): %+d</extracomment>
        <translation>&amp;Contrast: %+d</translation>
    </message>
    <message>
        <source>252</source>
        <extracomment>伽玛值(&amp;G): %1.1f</extracomment>
        <translation>&amp;Gamma: %1.1f</translation>
    </message>
    <message>
        <source>253</source>
        <extracomment>无法打开文档
</extracomment>
        <translation>Cannot open the document
</translation>
    </message>
    <message>
        <source>254</source>
        <extracomment>工具栏</extracomment>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>255</source>
        <extracomment>隐藏</extracomment>
        <translation>Hide</translation>
    </message>
    <message>
        <source>256</source>
        <extracomment>
这不是一个有效的DjVu文件。</extracomment>
        <translation>
This is not a valid DjVu file.</translation>
    </message>
    <message>
        <source>257</source>
        <extracomment>无法打印该文档。可能打印机或者打印机驱动有问题。</extracomment>
        <translation>The document cannot be printed. There may be a problem with the printer or its driver.</translation>
    </message>
    <message>
        <source>258</source>
        <extracomment>%s x %s %s</extracomment>
        <translation>%s x %s %s</translation>
    </message>
    <message>
        <source>260</source>
        <extracomment>Folioscope %s，DjVu 文档阅读器
DjVu 解码：DjVuLibre；界面：Qt；GPL-3.0-or-later</extracomment>
        <translation>Folioscope %s, a DjVu document viewer
DjVu decoding: DjVuLibre; interface: Qt; GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>261</source>
        <extracomment>Folioscope %s</extracomment>
        <translation>Folioscope %s</translation>
    </message>
    <message>
        <source>262</source>
        <extracomment>0.5.r</extracomment>
        <translation>0.5.r</translation>
    </message>
    <message>
        <source>263</source>
        <extracomment>发生了一个严重错误。

该错误可能是由于恶意文档所导致。程序可能将无法正常工作。强烈建议你重启本程序。

点击&quot;确定&quot;以关闭本程序，或者点击&quot;取消&quot;返回你打开的文档。</extracomment>
        <translation>A serious error has occurred.

The error may have been caused by a malicious document. The program may no longer work properly. You are strongly advised to restart it.

Click &quot;OK&quot; to close the program, or &quot;Cancel&quot; to return to your open documents.</translation>
    </message>
    <message>
        <source>264</source>
        <extracomment>你将要同时关闭 %d 个已打开的文档，你确实要这样操作吗？</extracomment>
        <translation>You are about to close %d open documents at once. Do you really want to do this?</translation>
    </message>
    <message>
        <source>265</source>
        <extracomment>打开</extracomment>
        <translation>Open</translation>
    </message>
    <message>
        <source>266</source>
        <extracomment>所有文件(*.*)</extracomment>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>267</source>
        <extracomment>设置</extracomment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>268</source>
        <extracomment>无，实心，反色</extracomment>
        <translation>None,Solid,Inverted</translation>
    </message>
    <message>
        <source>269</source>
        <extracomment>无，实心，反色</extracomment>
        <translation>None,Solid,Inverted</translation>
    </message>
    <message>
        <source>271</source>
        <extracomment>更多色彩...</extracomment>
        <translation>More Colors...</translation>
    </message>
    <message>
        <source>272</source>
        <extracomment>书签</extracomment>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>273</source>
        <extracomment>书签(&amp;M) &gt;&gt;</extracomment>
        <translation>Book&amp;mark &gt;&gt;</translation>
    </message>
    <message>
        <source>274</source>
        <extracomment>书签(&amp;M) &lt;&lt;</extracomment>
        <translation>Book&amp;mark &lt;&lt;</translation>
    </message>
    <message>
        <source>275</source>
        <extracomment>厘米,毫米,英寸</extracomment>
        <translation>Centimeters,Millimeters,Inches</translation>
    </message>
    <message>
        <source>276</source>
        <extracomment>cm,mm,in</extracomment>
        <translation>cm,mm,in</translation>
    </message>
    <message>
        <source>277</source>
        <extracomment>编辑注释</extracomment>
        <translation>Edit Highlight</translation>
    </message>
    <message>
        <source>278</source>
        <extracomment>创建注释</extracomment>
        <translation>Create Highlight</translation>
    </message>
    <message>
        <source>279</source>
        <extracomment>选择书签</extracomment>
        <translation>Selection Bookmark</translation>
    </message>
    <message>
        <source>280</source>
        <extracomment>注释标签</extracomment>
        <translation>Highlight Bookmark</translation>
    </message>
    <message>
        <source>281</source>
        <extracomment>显示书签</extracomment>
        <translation>Position Bookmark</translation>
    </message>
    <message>
        <source>282</source>
        <extracomment>重命名书签</extracomment>
        <translation>Rename Bookmark</translation>
    </message>
    <message>
        <source>283</source>
        <extracomment>将选中的书签指向当前位置，你确实要这样操作吗？</extracomment>
        <translation>The selected bookmark will point at the current position. Do you really want to do this?</translation>
    </message>
    <message>
        <source>284</source>
        <extracomment>即将删除选中的书签，你确实要这样操作吗？</extracomment>
        <translation>The selected bookmark will be deleted. Do you really want to do this?</translation>
    </message>
    <message>
        <source>285</source>
        <extracomment>即将删除选中的注疏，你确实要这样操作吗？</extracomment>
        <translation>The selected highlight will be deleted. Do you really want to do this?</translation>
    </message>
    <message>
        <source>286</source>
        <extracomment>正在安装...</extracomment>
        <translation>Installing...</translation>
    </message>
    <message>
        <source>287</source>
        <extracomment>安装词典文件失败，请检查磁盘是否有足够的空间或你是否有足够的权限进行该操作。</extracomment>
        <translation>The dictionary could not be installed. Please check that the disk has enough free space and that you have the rights to do this.</translation>
    </message>
    <message>
        <source>288</source>
        <extracomment>恭喜！该词典文件安装成功！</extracomment>
        <translation>Congratulations! The dictionary has been installed.</translation>
    </message>
    <message>
        <source>289</source>
        <extracomment>打印范围有误！</extracomment>
        <translation>The print range is not valid!</translation>
    </message>
    <message>
        <source>290</source>
        <extracomment>打开文档失败：文档保存路径过深。
%s</extracomment>
        <translation>Cannot open the document: its path is too deep.
%s</translation>
    </message>
    <message>
        <source>291</source>
        <extracomment>词典工具栏(&amp;C)</extracomment>
        <translation>Di&amp;ctionary Toolbar</translation>
    </message>
    <message>
        <source>292</source>
        <extracomment>词典</extracomment>
        <translation>Dictionary</translation>
    </message>
    <message>
        <source>293</source>
        <extracomment>未指定</extracomment>
        <translation>Unspecified</translation>
    </message>
    <message>
        <source>294</source>
        <extracomment>你确实决定要卸载该词典文件吗 &quot;%s&quot;？

该词典文件卸载后将被放置到回收站。如果需要永久删除该文件，请清空回收站。</extracomment>
        <translation>Do you really want to uninstall the dictionary &quot;%s&quot;?

When a dictionary is uninstalled, its file is moved to the trash. To delete the file for good, empty the trash.</translation>
    </message>
    <message>
        <source>295</source>
        <extracomment>无法卸载该词典文件 &quot;%s&quot;！ 如果需要手工卸载，请关闭软件后删除以下文件：

%s</extracomment>
        <translation>The dictionary &quot;%s&quot; cannot be uninstalled! To uninstall it by hand, close the program and delete the following file:

%s</translation>
    </message>
    <message>
        <source>296</source>
        <extracomment>手册</extracomment>
        <translation>Booklet</translation>
    </message>
    <message>
        <source>297</source>
        <extracomment>选择自定义词典：</extracomment>
        <translation>Choose a custom dictionary folder:</translation>
    </message>
    <message>
        <source>298</source>
        <extracomment>所选择的文件夹名无效，请另外选择一个有效文件夹或新建一个文件夹 &quot;新建文件夹&quot; 按钮.</extracomment>
        <translation>The folder name chosen is not valid. Please choose another valid folder, or make a new one with the &quot;New Folder&quot; button.</translation>
    </message>
    <message>
        <source>299</source>
        <extracomment>复制选中文本(&amp;C)</extracomment>
        <translation>&amp;Copy Selected Text</translation>
    </message>
    <message>
        <source>300</source>
        <extracomment>打印到 PDF 文件</extracomment>
        <translation>Print to PDF File</translation>
    </message>
    <message>
        <source>301</source>
        <extracomment>PDF 文件 (*.pdf)|*.pdf|所有文件 (*.*)|*.*||</extracomment>
        <translation>PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>302</source>
        <extracomment>Splitter setting will take effect on next start.</extracomment>
        <translation>Splitter setting will take effect on next start.</translation>
    </message>
    <message>
        <source>310</source>
        <extracomment>该文件不存在。</extracomment>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>311</source>
        <extracomment>你没有读取该文件的权限。</extracomment>
        <translation>You do not have permission to read the file.</translation>
    </message>
    <message>
        <source>312</source>
        <extracomment>这是一个文件夹，不是文件。</extracomment>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>313</source>
        <extracomment>这不是一个普通文件：管道、设备和套接字不能作为文档打开。</extracomment>
        <translation>This is not a regular file: pipes, devices and sockets cannot be opened as documents.</translation>
    </message>
    <message>
        <source>320</source>
        <extracomment>Could not change the language to </extracomment>
        <translation>Could not change the language to </translation>
    </message>
    <message>
        <source>1086</source>
        <extracomment>检索：</extracomment>
        <translation>Look up:</translation>
    </message>
    <message>
        <source>1088</source>
        <extracomment>词典：</extracomment>
        <translation>Dictionary:</translation>
    </message>
    <message>
        <source>1091</source>
        <extracomment>语种：</extracomment>
        <translation>Language:</translation>
    </message>
    <message>
        <source>32771</source>
        <extracomment>下一页
下一页</extracomment>
        <translation>Next page
Next Page</translation>
    </message>
    <message>
        <source>32772</source>
        <extracomment>上一页
上一页</extracomment>
        <translation>Previous page
Previous Page</translation>
    </message>
    <message>
        <source>32779</source>
        <extracomment>100%
100%</extracomment>
        <translation>100%
100%</translation>
    </message>
    <message>
        <source>32782</source>
        <extracomment>适合宽度
适合宽度</extracomment>
        <translation>Fit width
Fit Width</translation>
    </message>
    <message>
        <source>32783</source>
        <extracomment>适合高度
适合高度</extracomment>
        <translation>Fit height
Fit Height</translation>
    </message>
    <message>
        <source>32784</source>
        <extracomment>适合页面
适合页面</extracomment>
        <translation>Fit page
Fit Page</translation>
    </message>
    <message>
        <source>32787</source>
        <extracomment>输入自定义的缩放比例
自定义缩放</extracomment>
        <translation>Enter a zoom of your own
Custom Zoom</translation>
    </message>
    <message>
        <source>32790</source>
        <extracomment>顺时针
顺时针</extracomment>
        <translation>Rotate clockwise
Rotate Clockwise</translation>
    </message>
    <message>
        <source>32793</source>
        <extracomment>逆时针
逆时针</extracomment>
        <translation>Rotate counterclockwise
Rotate Counterclockwise</translation>
    </message>
    <message>
        <source>32797</source>
        <extracomment>第一页
第一页</extracomment>
        <translation>First page
First Page</translation>
    </message>
    <message>
        <source>32798</source>
        <extracomment>最后一页
最后一页</extracomment>
        <translation>Last page
Last Page</translation>
    </message>
    <message>
        <source>32809</source>
        <extracomment>显示当前页面信息</extracomment>
        <translation>Show information about the current page</translation>
    </message>
    <message>
        <source>32813</source>
        <extracomment>更改程序的设置
设置</extracomment>
        <translation>Change the program's settings
Settings</translation>
    </message>
    <message>
        <source>32815</source>
        <extracomment>将当前页面导出为位图文件</extracomment>
        <translation>Export the current page as a bitmap file</translation>
    </message>
    <message>
        <source>32816</source>
        <extracomment>将选中区域导出为位图文件</extracomment>
        <translation>Export the selection as a bitmap file</translation>
    </message>
    <message>
        <source>32819</source>
        <extracomment>上一视图
上一视图</extracomment>
        <translation>Previous view
Previous View</translation>
    </message>
    <message>
        <source>32820</source>
        <extracomment>下一视图
下一视图</extracomment>
        <translation>Next view
Next View</translation>
    </message>
    <message>
        <source>32842</source>
        <extracomment>放大
放大</extracomment>
        <translation>Zoom in
Zoom In</translation>
    </message>
    <message>
        <source>32843</source>
        <extracomment>缩小
缩小</extracomment>
        <translation>Zoom out
Zoom Out</translation>
    </message>
    <message>
        <source>32844</source>
        <extracomment>手型工具
手型工具</extracomment>
        <translation>Hand tool
Hand Tool</translation>
    </message>
    <message>
        <source>32845</source>
        <extracomment>文本选取工具
文本选取工具</extracomment>
        <translation>Text selection tool
Text Selection Tool</translation>
    </message>
    <message>
        <source>32846</source>
        <extracomment>放大镜
放大镜</extracomment>
        <translation>Magnifier
Magnifier</translation>
    </message>
    <message>
        <source>32847</source>
        <extracomment>矩形选取工具
矩形选取工具</extracomment>
        <translation>Rectangle selection tool
Rectangle Selection Tool</translation>
    </message>
    <message>
        <source>32848</source>
        <extracomment>动态缩放工具
动态缩放工具</extracomment>
        <translation>Zoom tool
Zoom Tool</translation>
    </message>
    <message>
        <source>32850</source>
        <extracomment>将当前文档中的文本导出并保存
导出文本</extracomment>
        <translation>Export the document's text and save it
Export Text</translation>
    </message>
    <message>
        <source>32852</source>
        <extracomment>检查是否有新版本
检查更新</extracomment>
        <translation>Check whether a new version is available
Check for Updates</translation>
    </message>
    <message>
        <source>32854</source>
        <extracomment>按原始色彩显示文档</extracomment>
        <translation>Show the document in its original colors</translation>
    </message>
    <message>
        <source>32855</source>
        <extracomment>按黑白两色来显示文档</extracomment>
        <translation>Show the document in black and white</translation>
    </message>
    <message>
        <source>32856</source>
        <extracomment>只显示文档背景</extracomment>
        <translation>Show the document's background only</translation>
    </message>
    <message>
        <source>32857</source>
        <extracomment>只显示文档前景</extracomment>
        <translation>Show the document's foreground only</translation>
    </message>
    <message>
        <source>33116</source>
        <extracomment>单页
单页</extracomment>
        <translation>Single page
Single Page</translation>
    </message>
    <message>
        <source>33117</source>
        <extracomment>连续
连续</extracomment>
        <translation>Continuous
Continuous</translation>
    </message>
    <message>
        <source>33118</source>
        <extracomment>对开
对开</extracomment>
        <translation>Facing
Facing</translation>
    </message>
    <message>
        <source>33119</source>
        <extracomment>连续 - 对开
连续 - 对开</extracomment>
        <translation>Continuous facing
Continuous Facing</translation>
    </message>
    <message>
        <source>33135</source>
        <extracomment>  页%d /  页%d  </extracomment>
        <translation>  Page %d / %d  </translation>
    </message>
    <message>
        <source>33136</source>
        <extracomment>  %s x %s %s  </extracomment>
        <translation>  %s x %s %s  </translation>
    </message>
    <message>
        <source>33137</source>
        <extracomment>  调整  </extracomment>
        <translation>  Adjusted  </translation>
    </message>
    <message>
        <source>33140</source>
        <extracomment>删除该书签</extracomment>
        <translation>Delete this bookmark</translation>
    </message>
    <message>
        <source>33141</source>
        <extracomment>重命名该书签</extracomment>
        <translation>Rename this bookmark</translation>
    </message>
    <message>
        <source>33142</source>
        <extracomment>将选中的书签指向当前位置</extracomment>
        <translation>Point the selected bookmark at the current position</translation>
    </message>
    <message>
        <source>33147</source>
        <extracomment>下一词典
下一词典</extracomment>
        <translation>Next dictionary
Next Dictionary</translation>
    </message>
    <message>
        <source>33148</source>
        <extracomment>上一词典
上一词典</extracomment>
        <translation>Previous dictionary
Previous Dictionary</translation>
    </message>
    <message>
        <source>33149</source>
        <extracomment>词典信息
词典信息</extracomment>
        <translation>Dictionary information
Dictionary Information</translation>
    </message>
    <message>
        <source>33150</source>
        <extracomment>检索
检索</extracomment>
        <translation>Look up
Look Up</translation>
    </message>
    <message>
        <source>33153</source>
        <extracomment>将选中的书签向上移</extracomment>
        <translation>Move the selected bookmark up</translation>
    </message>
    <message>
        <source>33154</source>
        <extracomment>将选中的书签向下移</extracomment>
        <translation>Move the selected bookmark down</translation>
    </message>
    <message>
        <source>57344</source>
        <extracomment>Folioscope</extracomment>
        <translation>Folioscope</translation>
    </message>
    <message>
        <source>57601</source>
        <extracomment>打开
打开</extracomment>
        <translation>Open a document
Open</translation>
    </message>
    <message>
        <source>57607</source>
        <extracomment>打印
打印</extracomment>
        <translation>Print the document
Print</translation>
    </message>
    <message>
        <source>57611</source>
        <extracomment>将当前文档另存为副本
副本另存为</extracomment>
        <translation>Save a copy of the current document
Save Copy As</translation>
    </message>
    <message>
        <source>57636</source>
        <extracomment>查找
查找</extracomment>
        <translation>Find text
Find</translation>
    </message>
    <message>
        <source>57664</source>
        <extracomment>关于 Folioscope
关于 Folioscope</extracomment>
        <translation>About Folioscope
About Folioscope</translation>
    </message>
    <message>
        <source>61697</source>
        <extracomment>打开文档失败。</extracomment>
        <translation>Failed to open the document.</translation>
    </message>
    <message>
        <source>61712</source>
        <extracomment>请输入一个整数。</extracomment>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>61715</source>
        <extracomment>请输入一个在 %1 和 %2之间的数字。</extracomment>
        <translation>Please enter a number between %1 and %2.</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>128/-12</source>
        <extracomment>帮助(&amp;H)</extracomment>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>128/-9</source>
        <extracomment>&amp;Language</extracomment>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>128/-3</source>
        <extracomment>查看(&amp;V)</extracomment>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>128/-1</source>
        <extracomment>文件(&amp;F)</extracomment>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>128/32813</source>
        <extracomment>设置(&amp;S)...	Ctrl+,</extracomment>
        <translation>&amp;Settings...	Ctrl+,</translation>
    </message>
    <message>
        <source>128/32852</source>
        <extracomment>检查更新(&amp;C)...</extracomment>
        <translation>&amp;Check for Updates...</translation>
    </message>
    <message>
        <source>128/32860</source>
        <extracomment>&amp;English</extracomment>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>128/57601</source>
        <extracomment>打开(&amp;O)...	Ctrl+O</extracomment>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>128/57616</source>
        <extracomment>最近打开的10个文件</extracomment>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>128/57664</source>
        <extracomment>关于 Folioscope(&amp;A)...</extracomment>
        <translation>&amp;About Folioscope...</translation>
    </message>
    <message>
        <source>128/57665</source>
        <extracomment>退出(&amp;X)	Ctrl+Q</extracomment>
        <translation>E&amp;xit	Ctrl+Q</translation>
    </message>
    <message>
        <source>128/59392</source>
        <extracomment>工具栏(&amp;T)</extracomment>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>128/59393</source>
        <extracomment>状态栏(&amp;S)</extracomment>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>129/-13</source>
        <extracomment>全屏(&amp;F)	Ctrl+L</extracomment>
        <translation>&amp;Full Screen	Ctrl+L</translation>
    </message>
    <message>
        <source>129/-12</source>
        <extracomment>帮助(&amp;H)</extracomment>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>129/-11</source>
        <extracomment>窗口(&amp;W)</extracomment>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>129/-10</source>
        <extracomment>工具(&amp;T)</extracomment>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>129/-9</source>
        <extracomment>&amp;Language</extracomment>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>129/-8</source>
        <extracomment>显示(&amp;D)</extracomment>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>129/-7</source>
        <extracomment>布局(&amp;O)</extracomment>
        <translation>Lay&amp;out</translation>
    </message>
    <message>
        <source>129/-6</source>
        <extracomment>旋转(&amp;R)</extracomment>
        <translation>&amp;Rotate</translation>
    </message>
    <message>
        <source>129/-5</source>
        <extracomment>转到(&amp;G)</extracomment>
        <translation>&amp;Go To</translation>
    </message>
    <message>
        <source>129/-4</source>
        <extracomment>缩放(&amp;Z)</extracomment>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>129/-3</source>
        <extracomment>查看(&amp;V)</extracomment>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>129/-2</source>
        <extracomment>编辑(&amp;E)</extracomment>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>129/-1</source>
        <extracomment>文件(&amp;F)</extracomment>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>129/32771</source>
        <extracomment>下一页(&amp;N)	Ctrl+PgDn</extracomment>
        <translation>&amp;Next Page	Ctrl+PgDn</translation>
    </message>
    <message>
        <source>129/32772</source>
        <extracomment>上一页(&amp;R)	Ctrl+PgUp</extracomment>
        <translation>P&amp;revious Page	Ctrl+PgUp</translation>
    </message>
    <message>
        <source>129/32777</source>
        <extracomment>&amp;50%</extracomment>
        <translation>&amp;50%</translation>
    </message>
    <message>
        <source>129/32778</source>
        <extracomment>&amp;75%</extracomment>
        <translation>&amp;75%</translation>
    </message>
    <message>
        <source>129/32779</source>
        <extracomment>&amp;100%	Ctrl+1</extracomment>
        <translation>&amp;100%	Ctrl+1</translation>
    </message>
    <message>
        <source>129/32780</source>
        <extracomment>&amp;200%</extracomment>
        <translation>&amp;200%</translation>
    </message>
    <message>
        <source>129/32781</source>
        <extracomment>&amp;400%</extracomment>
        <translation>&amp;400%</translation>
    </message>
    <message>
        <source>129/32782</source>
        <extracomment>适合宽度(&amp;W)	Ctrl+2</extracomment>
        <translation>Fit &amp;Width	Ctrl+2</translation>
    </message>
    <message>
        <source>129/32784</source>
        <extracomment>适合页面(&amp;P)	Ctrl+0</extracomment>
        <translation>Fit &amp;Page	Ctrl+0</translation>
    </message>
    <message>
        <source>129/32785</source>
        <extracomment>实际大小(&amp;A)	Ctrl+4</extracomment>
        <translation>&amp;Actual Size	Ctrl+4</translation>
    </message>
    <message>
        <source>129/32786</source>
        <extracomment>拉伸(&amp;E)	Ctrl+3</extracomment>
        <translation>Str&amp;etch	Ctrl+3</translation>
    </message>
    <message>
        <source>129/32787</source>
        <extracomment>自定义(&amp;C)...	Ctrl+M</extracomment>
        <translation>&amp;Custom...	Ctrl+M</translation>
    </message>
    <message>
        <source>129/32790</source>
        <extracomment>顺时针(&amp;R)	Ctrl+Shift+Right Arrow</extracomment>
        <translation>Rotate &amp;Right	Ctrl+Shift+Right Arrow</translation>
    </message>
    <message>
        <source>129/32793</source>
        <extracomment>逆时针(&amp;L)	Ctrl+Shift+Left Arrow</extracomment>
        <translation>Rotate &amp;Left	Ctrl+Shift+Left Arrow</translation>
    </message>
    <message>
        <source>129/32794</source>
        <extracomment>180度(&amp;1)	Ctrl+Shift+Down Arrow</extracomment>
        <translation>Rotate &amp;180°	Ctrl+Shift+Down Arrow</translation>
    </message>
    <message>
        <source>129/32797</source>
        <extracomment>第一页(&amp;F)	Ctrl+Home</extracomment>
        <translation>&amp;First Page	Ctrl+Home</translation>
    </message>
    <message>
        <source>129/32798</source>
        <extracomment>最后一页(&amp;L)	Ctrl+End</extracomment>
        <translation>&amp;Last Page	Ctrl+End</translation>
    </message>
    <message>
        <source>129/32813</source>
        <extracomment>设置(&amp;S)...	Ctrl+,</extracomment>
        <translation>&amp;Settings...	Ctrl+,</translation>
    </message>
    <message>
        <source>129/32816</source>
        <extracomment>导出选中部分(&amp;S)...</extracomment>
        <translation>Export &amp;Selection...</translation>
    </message>
    <message>
        <source>129/32819</source>
        <extracomment>上一视图(&amp;V)	Alt+Left Arrow</extracomment>
        <translation>Pre&amp;vious View	Alt+Left Arrow</translation>
    </message>
    <message>
        <source>129/32820</source>
        <extracomment>下一视图(&amp;E)	Alt+Right Arrow</extracomment>
        <translation>N&amp;ext View	Alt+Right Arrow</translation>
    </message>
    <message>
        <source>129/32826</source>
        <extracomment>打开该窗口</extracomment>
        <translation>Open This Window</translation>
    </message>
    <message>
        <source>129/32842</source>
        <extracomment>放大(&amp;I)	Ctrl+Plus</extracomment>
        <translation>Zoom &amp;In	Ctrl+Plus</translation>
    </message>
    <message>
        <source>129/32843</source>
        <extracomment>缩小(&amp;O)	Ctrl+Minus</extracomment>
        <translation>Zoom &amp;Out	Ctrl+Minus</translation>
    </message>
    <message>
        <source>129/32844</source>
        <extracomment>手型工具(&amp;H)</extracomment>
        <translation>&amp;Hand Tool</translation>
    </message>
    <message>
        <source>129/32845</source>
        <extracomment>文本选取工具(&amp;S)</extracomment>
        <translation>Text &amp;Selection Tool</translation>
    </message>
    <message>
        <source>129/32846</source>
        <extracomment>放大镜(&amp;M)</extracomment>
        <translation>&amp;Magnifier</translation>
    </message>
    <message>
        <source>129/32847</source>
        <extracomment>矩形选取工具(&amp;R)</extracomment>
        <translation>&amp;Rectangle Selection Tool</translation>
    </message>
    <message>
        <source>129/32848</source>
        <extracomment>动态缩放工具(&amp;Z)</extracomment>
        <translation>&amp;Zoom Tool</translation>
    </message>
    <message>
        <source>129/32850</source>
        <extracomment>导出文本(&amp;E)...</extracomment>
        <translation>&amp;Export Text...</translation>
    </message>
    <message>
        <source>129/32852</source>
        <extracomment>检查更新(&amp;C)...</extracomment>
        <translation>&amp;Check for Updates...</translation>
    </message>
    <message>
        <source>129/32854</source>
        <extracomment>彩色(&amp;C)	Ctrl+Shift+1</extracomment>
        <translation>&amp;Color	Ctrl+Shift+1</translation>
    </message>
    <message>
        <source>129/32855</source>
        <extracomment>黑白(&amp;W)	Ctrl+Shift+2</extracomment>
        <translation>Black and &amp;White	Ctrl+Shift+2</translation>
    </message>
    <message>
        <source>129/32856</source>
        <extracomment>背景(&amp;B)	Ctrl+Shift+3</extracomment>
        <translation>&amp;Background	Ctrl+Shift+3</translation>
    </message>
    <message>
        <source>129/32857</source>
        <extracomment>前景(&amp;F)	Ctrl+Shift+4</extracomment>
        <translation>&amp;Foreground	Ctrl+Shift+4</translation>
    </message>
    <message>
        <source>129/32858</source>
        <extracomment>全屏显示(&amp;F)	Ctrl+L</extracomment>
        <translation>&amp;Full Screen	Ctrl+L</translation>
    </message>
    <message>
        <source>129/32859</source>
        <extracomment>页面(&amp;P)...	Ctrl+G</extracomment>
        <translation>&amp;Page...	Ctrl+G</translation>
    </message>
    <message>
        <source>129/32860</source>
        <extracomment>&amp;English</extracomment>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>129/33116</source>
        <extracomment>单页(&amp;S)	Ctrl+Alt+1</extracomment>
        <translation>&amp;Single Page	Ctrl+Alt+1</translation>
    </message>
    <message>
        <source>129/33117</source>
        <extracomment>连续(&amp;C)	Ctrl+Alt+2</extracomment>
        <translation>&amp;Continuous	Ctrl+Alt+2</translation>
    </message>
    <message>
        <source>129/33118</source>
        <extracomment>对开(&amp;F)	Ctrl+Alt+3</extracomment>
        <translation>&amp;Facing	Ctrl+Alt+3</translation>
    </message>
    <message>
        <source>129/33119</source>
        <extracomment>连续(&amp;O) - 对开	Ctrl+Alt+4</extracomment>
        <translation>C&amp;ontinuous Facing	Ctrl+Alt+4</translation>
    </message>
    <message>
        <source>129/33120</source>
        <extracomment>第一页单独显示(&amp;A)</extracomment>
        <translation>First Page &amp;Alone</translation>
    </message>
    <message>
        <source>129/33124</source>
        <extracomment>高亮显示(&amp;H)...	Ctrl+H</extracomment>
        <translation>&amp;Highlight...	Ctrl+H</translation>
    </message>
    <message>
        <source>129/33143</source>
        <extracomment>插入书签(&amp;B)...	Ctrl+B</extracomment>
        <translation>Add &amp;Bookmark...	Ctrl+B</translation>
    </message>
    <message>
        <source>129/33145</source>
        <extracomment>工具条(&amp;I)</extracomment>
        <translation>Nav&amp;igation Pane</translation>
    </message>
    <message>
        <source>129/57601</source>
        <extracomment>打开(&amp;O)...	Ctrl+O</extracomment>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>129/57602</source>
        <extracomment>关闭(&amp;C)	Ctrl+W</extracomment>
        <translation>&amp;Close	Ctrl+W</translation>
    </message>
    <message>
        <source>129/57607</source>
        <extracomment>打印(&amp;P)...	Ctrl+P</extracomment>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>129/57611</source>
        <extracomment>副本另存为(&amp;A)...	Ctrl+S</extracomment>
        <translation>Save Copy &amp;As...	Ctrl+S</translation>
    </message>
    <message>
        <source>129/57616</source>
        <extracomment>最近打开的10个文件</extracomment>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>129/57634</source>
        <extracomment>复制文本(&amp;C)	Ctrl+C</extracomment>
        <translation>&amp;Copy Text	Ctrl+C</translation>
    </message>
    <message>
        <source>129/57636</source>
        <extracomment>查找(&amp;F)...	Ctrl+F</extracomment>
        <translation>&amp;Find...	Ctrl+F</translation>
    </message>
    <message>
        <source>129/57649</source>
        <extracomment>排列图标(&amp;A)</extracomment>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>129/57650</source>
        <extracomment>层叠(&amp;C)</extracomment>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>129/57651</source>
        <extracomment>水平平铺(&amp;H)</extracomment>
        <translation>Tile &amp;Horizontally</translation>
    </message>
    <message>
        <source>129/57652</source>
        <extracomment>垂直平铺(&amp;V)</extracomment>
        <translation>Tile &amp;Vertically</translation>
    </message>
    <message>
        <source>129/57664</source>
        <extracomment>关于 Folioscope(&amp;A)...</extracomment>
        <translation>&amp;About Folioscope...</translation>
    </message>
    <message>
        <source>129/57665</source>
        <extracomment>退出(&amp;X)	Ctrl+Q</extracomment>
        <translation>E&amp;xit	Ctrl+Q</translation>
    </message>
    <message>
        <source>129/59392</source>
        <extracomment>工具栏(&amp;T)</extracomment>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>129/59393</source>
        <extracomment>状态栏(&amp;S)</extracomment>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>131/-1</source>
        <extracomment>页面</extracomment>
        <translation>Page</translation>
    </message>
    <message>
        <source>131/32809</source>
        <extracomment>页面信息(&amp;I)...</extracomment>
        <translation>Page &amp;Information...</translation>
    </message>
    <message>
        <source>131/32815</source>
        <extracomment>导出页面(&amp;E)...</extracomment>
        <translation>E&amp;xport Page...</translation>
    </message>
    <message>
        <source>131/32816</source>
        <extracomment>导出选中区域(&amp;S)...</extracomment>
        <translation>Export &amp;Selection...</translation>
    </message>
    <message>
        <source>131/33124</source>
        <extracomment>高亮显示选中区域(&amp;H)...</extracomment>
        <translation>&amp;Highlight Selection...</translation>
    </message>
    <message>
        <source>131/33125</source>
        <extracomment>高亮显示文本(&amp;H)...</extracomment>
        <translation>&amp;Highlight Text...</translation>
    </message>
    <message>
        <source>131/33130</source>
        <extracomment>编辑注释(&amp;d)...</extracomment>
        <translation>&amp;Edit Highlight...</translation>
    </message>
    <message>
        <source>131/33131</source>
        <extracomment>删除注释(&amp;A)</extracomment>
        <translation>&amp;Delete Highlight</translation>
    </message>
    <message>
        <source>131/33143</source>
        <extracomment>将选中区域设为书签(&amp;B)...</extracomment>
        <translation>Make the Selection a &amp;Bookmark...</translation>
    </message>
    <message>
        <source>131/33144</source>
        <extracomment>缩放选中区域(&amp;Z)</extracomment>
        <translation>&amp;Zoom to Selection</translation>
    </message>
    <message>
        <source>131/57634</source>
        <extracomment>复制文本(&amp;C)	Ctrl+C</extracomment>
        <translation>&amp;Copy Text	Ctrl+C</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>100/-5</source>
        <extracomment>Folioscope 和 DjVuLibre 都是志愿者写成的自由软件。如果它们对你有用，请支持 DjVuLibre 的作者们：</extracomment>
        <translation>Folioscope and DjVuLibre are free software, written by volunteers. If they are useful to you, please support the authors of DjVuLibre:</translation>
    </message>
    <message>
        <source>100/-4</source>
        <extracomment>DjVu 解码库：</extracomment>
        <translation>DjVu decoding library:</translation>
    </message>
    <message>
        <source>100/-3</source>
        <extracomment>更新与下载：</extracomment>
        <translation>Updates and downloads:</translation>
    </message>
    <message>
        <source>100/-2</source>
        <extracomment>本程序是自由软件：你可以依据自由软件基金会发布的 GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本重新发布和修改它。发布本程序是希望它有用，但不提供任何担保。</extracomment>
        <translation>This program is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY.</translation>
    </message>
    <message>
        <source>100/-1</source>
        <extracomment>DjVu 文档阅读器。DjVu 格式由 DjVuLibre 解码（版权所有 © 2002 Leon Bottou 与 Yann Le Cun，© 2001 AT&amp;T，© 1999-2001 LizardTech），界面基于 Qt。</extracomment>
        <translation>A viewer for DjVu documents. The DjVu format is decoded by DjVuLibre (Copyright © 2002 Leon Bottou and Yann Le Cun, © 2001 AT&amp;T, © 1999-2001 LizardTech); the interface is built on Qt.</translation>
    </message>
    <message>
        <source>100/0</source>
        <extracomment>关于 Folioscope</extracomment>
        <translation>About Folioscope</translation>
    </message>
    <message>
        <source>100/1</source>
        <extracomment>关闭</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>100/1058</source>
        <extracomment>支持 DjVuLibre</extracomment>
        <translation>Support DjVuLibre</translation>
    </message>
    <message>
        <source>101/-26</source>
        <extracomment>预览</extracomment>
        <translation>Preview</translation>
    </message>
    <message>
        <source>101/-25</source>
        <extracomment>打印：</extracomment>
        <translation>Print:</translation>
    </message>
    <message>
        <source>101/-24</source>
        <extracomment>打印：</extracomment>
        <translation>Print:</translation>
    </message>
    <message>
        <source>101/-23</source>
        <extracomment>打印选项</extracomment>
        <translation>Print Options</translation>
    </message>
    <message>
        <source>101/-22</source>
        <extracomment>下(&amp;B)：</extracomment>
        <translation>&amp;Bottom:</translation>
    </message>
    <message>
        <source>101/-21</source>
        <extracomment>右(&amp;R)：</extracomment>
        <translation>&amp;Right:</translation>
    </message>
    <message>
        <source>101/-20</source>
        <extracomment>上(&amp;T)：</extracomment>
        <translation>&amp;Top:</translation>
    </message>
    <message>
        <source>101/-19</source>
        <extracomment>左(&amp;L)：</extracomment>
        <translation>&amp;Left:</translation>
    </message>
    <message>
        <source>101/-18</source>
        <extracomment>边距</extracomment>
        <translation>Margins</translation>
    </message>
    <message>
        <source>101/-17</source>
        <extracomment>尺寸(&amp;Z)：</extracomment>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>101/-16</source>
        <extracomment>纸张</extracomment>
        <translation>Paper</translation>
    </message>
    <message>
        <source>101/-15</source>
        <extracomment>缩放(&amp;S)：</extracomment>
        <translation>&amp;Scale:</translation>
    </message>
    <message>
        <source>101/-14</source>
        <extracomment>缩放</extracomment>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>101/-13</source>
        <extracomment>上(&amp;O)：</extracomment>
        <translation>T&amp;op:</translation>
    </message>
    <message>
        <source>101/-12</source>
        <extracomment>左(&amp;E)：</extracomment>
        <translation>L&amp;eft:</translation>
    </message>
    <message>
        <source>101/-11</source>
        <extracomment>偏移</extracomment>
        <translation>Offset</translation>
    </message>
    <message>
        <source>101/-10</source>
        <extracomment>方向</extracomment>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>101/-9</source>
        <extracomment>份数(&amp;C)：</extracomment>
        <translation>Number of &amp;copies:</translation>
    </message>
    <message>
        <source>101/-8</source>
        <extracomment>副本</extracomment>
        <translation>Copies</translation>
    </message>
    <message>
        <source>101/-7</source>
        <extracomment>请输入页码和/或用逗号分隔的页面范围 ( 如: 1,3,5-9 )。</extracomment>
        <translation>Enter page numbers and/or page ranges separated by commas (for example 1,3,5-9).</translation>
    </message>
    <message>
        <source>101/-6</source>
        <extracomment>打印范围</extracomment>
        <translation>Page Range</translation>
    </message>
    <message>
        <source>101/-5</source>
        <extracomment>备注：</extracomment>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>101/-4</source>
        <extracomment>位置：</extracomment>
        <translation>Where:</translation>
    </message>
    <message>
        <source>101/-3</source>
        <extracomment>类型：</extracomment>
        <translation>Type:</translation>
    </message>
    <message>
        <source>101/-2</source>
        <extracomment>名称(&amp;N)</extracomment>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>101/-1</source>
        <extracomment>打印机</extracomment>
        <translation>Printer</translation>
    </message>
    <message>
        <source>101/0</source>
        <extracomment>打印</extracomment>
        <translation>Print</translation>
    </message>
    <message>
        <source>101/1</source>
        <extracomment>打印</extracomment>
        <translation>Print</translation>
    </message>
    <message>
        <source>101/2</source>
        <extracomment>关闭</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>101/1003</source>
        <extracomment>全部(&amp;A)</extracomment>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>101/1004</source>
        <extracomment>当前页(&amp;U)</extracomment>
        <translation>C&amp;urrent page</translation>
    </message>
    <message>
        <source>101/1005</source>
        <extracomment>指定页</extracomment>
        <translation>Pages</translation>
    </message>
    <message>
        <source>101/1006</source>
        <extracomment>页面范围(&amp;G)：</extracomment>
        <translation>Pa&amp;ge range:</translation>
    </message>
    <message>
        <source>101/1010</source>
        <extracomment>逐份打印</extracomment>
        <translation>Collate</translation>
    </message>
    <message>
        <source>101/1014</source>
        <extracomment>纵向(&amp;I)</extracomment>
        <translation>Portra&amp;it</translation>
    </message>
    <message>
        <source>101/1015</source>
        <extracomment>横向(&amp;D)</extracomment>
        <translation>Lan&amp;dscape</translation>
    </message>
    <message>
        <source>101/1027</source>
        <extracomment>自动居中(&amp;M)</extracomment>
        <translation>Center auto&amp;matically</translation>
    </message>
    <message>
        <source>101/1028</source>
        <extracomment>按纸张大小缩放</extracomment>
        <translation>Scale to the paper size</translation>
    </message>
    <message>
        <source>101/1029</source>
        <extracomment>收缩过大的页面(&amp;H)</extracomment>
        <translation>S&amp;hrink oversized pages</translation>
    </message>
    <message>
        <source>101/1031</source>
        <extracomment>裁剪内容</extracomment>
        <translation>Clip the content</translation>
    </message>
    <message>
        <source>101/1032</source>
        <extracomment>自动旋转</extracomment>
        <translation>Rotate automatically</translation>
    </message>
    <message>
        <source>101/1033</source>
        <extracomment>忽略打印机的边距设定</extracomment>
        <translation>Ignore the printer's margins</translation>
    </message>
    <message>
        <source>101/1035</source>
        <extracomment>逆序打印</extracomment>
        <translation>Reverse order</translation>
    </message>
    <message>
        <source>101/1071</source>
        <extracomment>属性(&amp;P)</extracomment>
        <translation>&amp;Properties</translation>
    </message>
    <message>
        <source>102/1</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>102/1034</source>
        <extracomment>正在打印第1页 ( 共3页 )，请耐心等待...</extracomment>
        <translation>Printing page 1 (of 3), please wait...</translation>
    </message>
    <message>
        <source>103/-1</source>
        <extracomment>缩放至(&amp;Z)：</extracomment>
        <translation>&amp;Zoom to:</translation>
    </message>
    <message>
        <source>103/0</source>
        <extracomment>自定义缩放比例</extracomment>
        <translation>Custom Zoom</translation>
    </message>
    <message>
        <source>103/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>103/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>104/-1</source>
        <extracomment>页面(&amp;P)：</extracomment>
        <translation>&amp;Page:</translation>
    </message>
    <message>
        <source>104/0</source>
        <extracomment>页面跳转</extracomment>
        <translation>Go to Page</translation>
    </message>
    <message>
        <source>104/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>104/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>105/-1</source>
        <extracomment>正在检查更新,请耐心等待...</extracomment>
        <translation>Checking for updates, please wait...</translation>
    </message>
    <message>
        <source>106/-1</source>
        <extracomment>查找内容(&amp;N)：</extracomment>
        <translation>Fi&amp;nd what:</translation>
    </message>
    <message>
        <source>106/0</source>
        <extracomment>查找</extracomment>
        <translation>Find</translation>
    </message>
    <message>
        <source>106/1</source>
        <extracomment>查找下一处(&amp;F)</extracomment>
        <translation>&amp;Find Next</translation>
    </message>
    <message>
        <source>106/2</source>
        <extracomment>关闭</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>106/1037</source>
        <extracomment>大小写匹配(&amp;C)</extracomment>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>106/1054</source>
        <extracomment>正在查找第1页 ( 共10页) ...</extracomment>
        <translation>Searching page 1 (of 10)...</translation>
    </message>
    <message>
        <source>106/1072</source>
        <extracomment>查找所有(&amp;A)</extracomment>
        <translation>Find &amp;All</translation>
    </message>
    <message>
        <source>108/0</source>
        <extracomment>总体设置</extracomment>
        <translation>General</translation>
    </message>
    <message>
        <source>108/1038</source>
        <extracomment>后台自动生成全部缩略图(&amp;T)</extracomment>
        <translation>Make all &amp;thumbnails in the background</translation>
    </message>
    <message>
        <source>108/1040</source>
        <extracomment>当关闭多个文件时提醒(&amp;W)</extracomment>
        <translation>&amp;Warn when closing several documents</translation>
    </message>
    <message>
        <source>108/1041</source>
        <extracomment>全屏状态下总是隐藏滚动条(&amp;H)</extracomment>
        <translation>Always &amp;hide the scroll bars in full screen</translation>
    </message>
    <message>
        <source>108/1043</source>
        <extracomment>全屏状态下用鼠标单击翻页(&amp;M)</extracomment>
        <translation>Turn pages with &amp;mouse clicks in full screen</translation>
    </message>
    <message>
        <source>108/1045</source>
        <extracomment>使用 Ctrl+鼠标滚轮 控制放大或缩小(&amp;I)</extracomment>
        <translation>Use Ctrl + mouse wheel to zoom &amp;in or out</translation>
    </message>
    <message>
        <source>108/1055</source>
        <extracomment>按下Esc键退出程序(&amp;E)</extracomment>
        <translation>Press Esc to &amp;exit the program</translation>
    </message>
    <message>
        <source>108/1056</source>
        <extracomment>换行显示长书签(&amp;L)</extracomment>
        <translation>Wrap &amp;long bookmarks</translation>
    </message>
    <message>
        <source>108/1057</source>
        <extracomment>程序再次启动时自动恢复到上一次关闭时的状态</extracomment>
        <translation>Restore the state of the last session when the program starts again</translation>
    </message>
    <message>
        <source>108/1058</source>
        <extracomment>双击单词并将其保存在系统剪贴板(&amp;D) (此功能由Kestrune添加)</extracomment>
        <translation>&amp;Double-click a word to copy it to the clipboard (added by Kestrune)</translation>
    </message>
    <message>
        <source>108/1059</source>
        <extracomment>使用窗口拆分功能(&amp;U) (此功能由Kestrune添加)</extracomment>
        <translation>&amp;Use split windows (added by Kestrune)</translation>
    </message>
    <message>
        <source>109/-1</source>
        <extracomment>度量单位(&amp;U):</extracomment>
        <translation>&amp;Units:</translation>
    </message>
    <message>
        <source>109/0</source>
        <extracomment>显示设置</extracomment>
        <translation>Display</translation>
    </message>
    <message>
        <source>109/1046</source>
        <extracomment>逐渐缩放(&amp;S)</extracomment>
        <translation>&amp;Smooth scaling</translation>
    </message>
    <message>
        <source>109/1047</source>
        <extracomment>设置(&amp;D):</extracomment>
        <translation>A&amp;djust:</translation>
    </message>
    <message>
        <source>109/1054</source>
        <extracomment>反色(&amp;I)</extracomment>
        <translation>&amp;Invert colors</translation>
    </message>
    <message>
        <source>109/1055</source>
        <extracomment>使用该设置进行打印(&amp;P)</extracomment>
        <translation>Use these settings for &amp;printing</translation>
    </message>
    <message>
        <source>110/-1</source>
        <extracomment>点击按钮将.djvu和.djv文件关联到本程序:</extracomment>
        <translation>Click the button to associate .djvu and .djv files with this program:</translation>
    </message>
    <message>
        <source>110/0</source>
        <extracomment>文件关联</extracomment>
        <translation>File Associations</translation>
    </message>
    <message>
        <source>110/1036</source>
        <extracomment>程序启动时自动关联(&amp;R)</extracomment>
        <translation>Associate automatically when the p&amp;rogram starts</translation>
    </message>
    <message>
        <source>110/1042</source>
        <extracomment>关联(&amp;A)</extracomment>
        <translation>&amp;Associate</translation>
    </message>
    <message>
        <source>111/-4</source>
        <extracomment>内容(&amp;I)：</extracomment>
        <translation>T&amp;itle:</translation>
    </message>
    <message>
        <source>111/-3</source>
        <extracomment>注释(&amp;C)：</extracomment>
        <translation>&amp;Comment:</translation>
    </message>
    <message>
        <source>111/-2</source>
        <extracomment>填充(&amp;F)</extracomment>
        <translation>&amp;Fill</translation>
    </message>
    <message>
        <source>111/-1</source>
        <extracomment>边界(&amp;B)</extracomment>
        <translation>&amp;Border</translation>
    </message>
    <message>
        <source>111/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>111/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>111/1063</source>
        <extracomment>仅鼠标悬浮在上时显示边界(&amp;S)</extracomment>
        <translation>&amp;Show the border only while the pointer is over it</translation>
    </message>
    <message>
        <source>111/1067</source>
        <extracomment>100%</extracomment>
        <translation>100%</translation>
    </message>
    <message>
        <source>112/-1</source>
        <extracomment>内容(&amp;I)：</extracomment>
        <translation>T&amp;itle:</translation>
    </message>
    <message>
        <source>112/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>112/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>113/-1</source>
        <extracomment>将保存安装文件到本地；如果希望在安装完成后将临时文件删除到回收站，请不要选中下面的选项：</extracomment>
        <translation>The dictionary will be stored on this computer. To have the installation file moved to the trash afterwards, leave the option below unticked:</translation>
    </message>
    <message>
        <source>113/0</source>
        <extracomment>安装词典文件</extracomment>
        <translation>Install Dictionary</translation>
    </message>
    <message>
        <source>113/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>113/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>113/1082</source>
        <extracomment>仅允许当前用户使用该词典文件</extracomment>
        <translation>For the current user only</translation>
    </message>
    <message>
        <source>113/1083</source>
        <extracomment>本计算机的所有用户都可使用该词典文件(需要管理员权限)</extracomment>
        <translation>For all users of this computer (needs administrator rights)</translation>
    </message>
    <message>
        <source>113/1084</source>
        <extracomment>保存原始文件</extracomment>
        <translation>Keep the original file</translation>
    </message>
    <message>
        <source>113/1085</source>
        <extracomment>选择该词典文件的安装路径:</extracomment>
        <translation>Into this folder:</translation>
    </message>
    <message>
        <source>113/1093</source>
        <extracomment>(未进行选择)</extracomment>
        <translation>(none chosen)</translation>
    </message>
    <message>
        <source>113/1094</source>
        <extracomment>...</extracomment>
        <translation>...</translation>
    </message>
    <message>
        <source>114/-2</source>
        <extracomment>如果希望在安装完成后将临时文件删除到回收站，请不要选中下面的选项：</extracomment>
        <translation>To have the installation file moved to the trash afterwards, leave the option below unticked:</translation>
    </message>
    <message>
        <source>114/-1</source>
        <extracomment>已经安装同名词典，继续安装该词典文件覆盖现有的词典文件。</extracomment>
        <translation>A dictionary of the same name is installed already. Going on replaces the installed dictionary file.</translation>
    </message>
    <message>
        <source>114/0</source>
        <extracomment>安装词典文件</extracomment>
        <translation>Install Dictionary</translation>
    </message>
    <message>
        <source>114/1</source>
        <extracomment>确定</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>114/2</source>
        <extracomment>取消</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>114/1084</source>
        <extracomment>保存原始文件</extracomment>
        <translation>Keep the original file</translation>
    </message>
    <message>
        <source>115/-1</source>
        <extracomment>选择：</extracomment>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>115/0</source>
        <extracomment>词典</extracomment>
        <translation>Dictionaries</translation>
    </message>
    <message>
        <source>115/1092</source>
        <extracomment>卸载选中的词典文件(&amp;U)</extracomment>
        <translation>&amp;Uninstall the Selected Dictionary</translation>
    </message>
    <message>
        <source>115/1093</source>
        <extracomment>(没有选中)</extracomment>
        <translation>(none selected)</translation>
    </message>
    <message>
        <source>115/1094</source>
        <extracomment>...</extracomment>
        <translation>...</translation>
    </message>
</context>
</TS>
